#include "pdecore/CredentialStrings.h"

#include <array>
#include <cstring>

#include "pdecore/CredentialBytes.h"

namespace {

// The keyed decoder marks the end of the text with this byte.
constexpr char kKeyedTextEnd = '+';

// text's UTF-8 bytes into buffer, or false when they do not fit with their
// terminator (more than 255 bytes) or the text cannot be converted.
bool TextToUTF8(CFStringRef text, std::array<char, kOVCredentialMaxTextBytes + 1>& buffer) {
  return CFStringGetCString(text, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8);
}

// Decodes the ASCII digits of encoded, at most Limit of them, into decoded
// (which holds the bytes and their terminator); the number of bytes, or -1
// when encoded is null, not ASCII or too long.
template <int32_t Limit>
int32_t DecodeDigits(CFStringRef encoded, std::array<char, (Limit + 1) / 2 + 1>& decoded) {
  std::array<char, Limit + 1> digits{};
  if (!CFStringGetCString(encoded, digits.data(), static_cast<CFIndex>(digits.size()), kCFStringEncodingASCII))
    return -1;
  return OVCStringDecodeMFP(digits.data(), decoded.data(), static_cast<int32_t>(std::strlen(digits.data())));
}

}  // namespace

CFStringRef OVCFStringEncode(CFStringRef text) {
  std::array<char, kOVCredentialMaxTextBytes + 1> bytes{};
  if (!TextToUTF8(text, bytes)) return nullptr;
  std::array<char, kOVCredentialMaxDigits + 1> digits{};
  OVCStringEncodeMFP(bytes.data(), digits.data(), static_cast<int32_t>(std::strlen(bytes.data())));
  return CFStringCreateWithCString(digits.data(), kCFStringEncodingASCII);
}

CFStringRef OVCFStringDecode(CFStringRef encoded) {
  std::array<char, (kOVCredentialMaxEncoded + 1) / 2 + 1> decoded{};
  if (DecodeDigits<kOVCredentialMaxEncoded>(encoded, decoded) < 0) return nullptr;
  return CFStringCreateWithCString(decoded.data(), kCFStringEncodingUTF8);
}

CFStringRef OVCFStringEncodeWithEncrypt(CFStringRef text, int32_t, int32_t) {
  std::array<char, kOVCredentialMaxTextBytes + 1> bytes{};
  if (!TextToUTF8(text, bytes)) return nullptr;
  return CFStringCreateWithCString("", kCFStringEncodingASCII);
}

CFStringRef OVCFStringDecodeWithDecrypt(CFStringRef encoded, int32_t, int32_t) {
  std::array<char, (kOVCredentialMaxKeyedEncoded + 1) / 2 + 1> decoded{};
  const int32_t count = DecodeDigits<kOVCredentialMaxKeyedEncoded>(encoded, decoded);
  if (count < 0) return nullptr;
  if (char* end = static_cast<char*>(std::memchr(decoded.data(), kKeyedTextEnd, static_cast<size_t>(count))))
    *end = '\0';
  // A text this system wrote never exceeds 255 bytes; a longer one is not a
  // credential and gives nothing rather than a cut, possibly broken, text.
  if (std::strlen(decoded.data()) > static_cast<size_t>(kOVCredentialMaxTextBytes)) return nullptr;
  return CFStringCreateWithCString(decoded.data(), kCFStringEncodingUTF8);
}
