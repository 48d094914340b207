#include "tarnfilter/CredentialDecode.h"

namespace tarnfilter {

static unsigned DigitValue(char digit) {
  auto code = static_cast<unsigned char>(digit);
  if (code >= 'a' && code <= 'f') {
    return code - ('a' - 10);
  }
  return code > '@' ? code - ('A' - 10) : code - '0';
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

}  // namespace tarnfilter
