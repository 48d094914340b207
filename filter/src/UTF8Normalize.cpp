/*
 * Brings UTF-8 text to Normalization Form C through the ICU functions that LoadIcu supplies.
 * OVUTF8Normalize answers ASCII text itself, so ICU is needed only for the rest; NormalizeWithIcu
 * then decodes to UTF-16, normalizes and encodes back, each step writing through IcuWrite. A
 * failure at any step gives nullopt, which NormalizedOrAsReceived replaces with the text it was
 * given.
 */
#include "tarnfilter/UTF8Normalize.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "tarnfilter/ICULibrary.h"

namespace tarnfilter {
namespace {

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

// Runs an ICU function that writes into a caller buffer twice: once to learn
// the length, once to write. call(buffer, capacity, status) returns the
// length it needs or wrote.
template <typename Unit, typename Call>
std::optional<std::vector<Unit>> IcuWrite(Call call) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = call(nullptr, 0, &status);
  // With no buffer, ICU reports an overflow for any non-empty result and still gives the length,
  // so that one error is the expected answer.
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
    return std::nullopt;
  }
  // The extra unit leaves room for ICU's terminating NUL and keeps the buffer non-empty at length
  // 0; the resize below drops it.
  std::vector<Unit> buffer(static_cast<std::size_t>(length) + 1);
  // ICU functions do nothing when handed a status that already holds a failure, so the first
  // call's overflow must be cleared.
  status = U_ZERO_ERROR;
  call(buffer.data(), static_cast<int32_t>(buffer.size()), &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  buffer.resize(static_cast<std::size_t>(length));
  return buffer;
}

std::optional<std::string> NormalizeWithIcu(const IcuFunctions& icu, const char* text, int32_t size) {
  // UTF-8 to UTF-16, refusing ill-formed input.
  std::optional<std::vector<UChar>> decoded = IcuWrite<UChar>([&](UChar* out, int32_t capacity, UErrorCode* status) {
    int32_t length = 0;
    icu.from_utf8(out, capacity, &length, text, size, status);
    return length;
  });
  if (!decoded) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = icu.nfc_instance(&status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  const auto decoded_length = static_cast<int32_t>(decoded->size());
  std::optional<std::vector<UChar>> normalized =
      IcuWrite<UChar>([&](UChar* out, int32_t capacity, UErrorCode* call_status) {
        return icu.normalize(nfc, decoded->data(), decoded_length, out, capacity, call_status);
      });
  if (!normalized) {
    return std::nullopt;
  }
  const auto normalized_length = static_cast<int32_t>(normalized->size());
  std::optional<std::vector<char>> encoded = IcuWrite<char>([&](char* out, int32_t capacity, UErrorCode* call_status) {
    int32_t length = 0;
    icu.to_utf8(out, capacity, &length, normalized->data(), normalized_length, call_status);
    return length;
  });
  if (!encoded) {
    return std::nullopt;
  }
  return std::string(encoded->begin(), encoded->end());
}

}  // namespace

std::optional<std::string> OVUTF8Normalize(const char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  std::size_t size = std::strlen(text);
  // ASCII is valid UTF-8 and already in Normalization Form C.
  if (IsAscii({text, size})) {
    return std::string(text, size);
  }
  // ICU takes lengths as int32_t, so longer text is refused before the cast below could change its
  // size.
  if (size > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  const IcuFunctions* icu = LoadIcu();
  if (icu == nullptr) {
    return std::nullopt;
  }
  return NormalizeWithIcu(*icu, text, static_cast<int32_t>(size));
}

// The text must not be null, since the fallback builds a string from it.
std::string NormalizedOrAsReceived(const char* text) {
  std::optional<std::string> normalized = OVUTF8Normalize(text);
  return normalized ? *normalized : std::string(text);
}

}  // namespace tarnfilter
