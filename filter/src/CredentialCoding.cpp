#include "tarnfilter/CredentialCoding.h"

namespace tarnfilter {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

unsigned DigitValue(char digit) {
  auto code = static_cast<unsigned char>(digit);
  if (code >= 'a' && code <= 'f') {
    return code - ('a' - 10);
  }
  return code > '@' ? code - ('A' - 10) : code - '0';
}

}  // namespace

std::string EncodeCredential(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size() * 2);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    encoded.push_back(kDigits[byte >> 4]);
    encoded.push_back(kDigits[byte & 0x0F]);
  }
  return encoded;
}

void OVCStringDecode(const char* encoded, DecodeBuffer* output) {
  if (encoded == nullptr || output == nullptr) {
    return;
  }
  std::size_t count = 0;
  // Each pair is read only after its high digit proved not to be the
  // terminator, and the low digit is tested before the next pair.
  while (count < kDecodeBufferSize - 1 && encoded[0] != '\0' && encoded[1] != '\0') {
    unsigned byte = DigitValue(encoded[0]) * 16 + DigitValue(encoded[1]);
    (*output)[count++] = static_cast<char>(byte & 0xFF);
    encoded += 2;
  }
  (*output)[count] = '\0';
}

std::string DecodeCredential(const char* encoded) {
  DecodeBuffer decoded;
  OVCStringDecode(encoded, &decoded);
  return std::string(decoded.data());
}

}  // namespace tarnfilter
