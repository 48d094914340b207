/*
 * Normalizes UTF-8 text to Normalization Form C with ICU's C++ classes, by way of a UTF-16 string
 * that DecodeUTF8 fills, and gives nullopt for null, over-long or ill-formed text or an ICU
 * failure.
 */
#include "filter/utf8_normalize.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <cstring>
#include <limits>

namespace tarnfilter {

// UTF-8 to UTF-16, refusing ill-formed input (ICU's UnicodeString::fromUTF8
// would quietly substitute U+FFFD instead).
static std::optional<icu::UnicodeString> DecodeUTF8(const char* text) {
  std::size_t size = std::strlen(text);
  if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  auto length = static_cast<int32_t>(size);
  icu::UnicodeString result;
  // A UTF-8 text never needs more UTF-16 units than it has bytes.
  UChar* units = result.getBuffer(length == 0 ? 1 : length);
  if (units == nullptr) {
    return std::nullopt;
  }
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(units, result.getCapacity(), &written, text, length, &status);
  // The string is unusable between getBuffer and releaseBuffer, so it is released before the
  // status is tested. The length becomes the units written: the two bytes of U+00E9 give 1.
  result.releaseBuffer(U_SUCCESS(status) ? written : 0);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return result;
}

std::optional<std::string> OVUTF8Normalize(const char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  std::optional<icu::UnicodeString> decoded = DecodeUTF8(text);
  if (!decoded) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  // ICU owns this shared instance, so it must not be deleted here.
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  icu::UnicodeString normalized = nfc->normalize(*decoded, status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  std::string result;
  normalized.toUTF8String(result);
  return result;
}

}  // namespace tarnfilter
