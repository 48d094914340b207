#include "pdecore/CredentialBytes.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A digit's value: its code less 0x30 up to "@" (0x40), less 0x37 above it.
// "0"-"9" give 0-9 and "A"-"F" give 10-15; other characters give whatever
// the rule yields, and the caller keeps the byte to 8 bits. The filter's
// decoder agrees on "0"-"9" and "A"-"F", all the panels write, and differs
// outside them: it reads "a"-"f" as "A"-"F" where this rule gives 42-47.
// Both rules stay, since stored settings were read under this one
// (tests/contract holds the two side by side).
int DigitValue(unsigned char digit) { return digit <= 0x40 ? digit - 0x30 : digit - 0x37; }

}  // namespace

int32_t OVCStringEncodeMFP(const char* bytes, char* output, int32_t count) {
  if (bytes == nullptr || output == nullptr) return 0;
  if (count <= 0) {
    output[0] = '\0';
    return 0;
  }
  const auto digits = 2 * static_cast<int64_t>(count);
  for (int64_t i = 0; i < count; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    output[2 * i] = kHexDigits[byte >> 4];
    output[2 * i + 1] = kHexDigits[byte & 0x0F];
  }
  output[digits] = '\0';
  return static_cast<int32_t>(digits);
}

int32_t OVCStringDecodeMFP(const char* digits, char* output, int32_t count) {
  if (digits == nullptr || output == nullptr) return 0;
  int32_t decoded = 0;
  for (int64_t i = 0; i < count; i += 2) {
    const auto high = static_cast<unsigned char>(digits[i]);
    // An odd count leaves the last byte without its low digit: it reads as
    // the terminator a C string would have there, without touching memory
    // past the count.
    const auto low = i + 1 < count ? static_cast<unsigned char>(digits[i + 1]) : '\0';
    output[decoded++] = static_cast<char>((DigitValue(high) * 16 + DigitValue(low)) & 0xFF);
  }
  output[decoded] = '\0';
  return decoded;
}
