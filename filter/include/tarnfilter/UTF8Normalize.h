// Job name and owner reach the printer in Unicode Normalization Form C, so
// that a name typed with combining accents shows as the printer's panel
// expects it.
#pragma once

#include <optional>
#include <string>

namespace tarnfilter {

// The text in NFC, or nothing when text is null or not valid UTF-8 (or the
// conversion fails).
std::optional<std::string> OVUTF8Normalize(const char* text);

// The text in NFC, or as received when it cannot be normalised. text must
// not be null.
std::string NormalizedOrAsReceived(const char* text);

}  // namespace tarnfilter
