// The print settings file: the settings' data representation (an XML
// property list), read at the start of a run and written back at its end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/PrintCore.h"

namespace printdialog {

// The print settings that bytes represent (new, with mutable containers),
// or null when they are no print settings. Settings read can always be
// written back: the reader refuses what no representation could hold.
CFRef<PMPrintSettings> PrintSettingsFromBytes(std::span<const uint8_t> bytes);

// Reads the file at path into settings: new empty settings when there is no
// such file. The reason when the file exists but cannot be read as print
// settings; settings is then unchanged.
[[nodiscard]] std::optional<std::string> ReadPrintSettingsFile(const std::string& path,
                                                               CFRef<PMPrintSettings>& settings);

// Writes settings to path atomically: into a new file of mode 0600 in the
// same folder, which is then renamed over path, so that path holds either
// the old settings or the new ones whole. A symbolic link at path stays,
// and the file it points to is replaced. The reason when that fails; path
// is then as it was.
[[nodiscard]] std::optional<std::string> WritePrintSettingsFile(const std::string& path, PMPrintSettings settings);

}  // namespace printdialog
