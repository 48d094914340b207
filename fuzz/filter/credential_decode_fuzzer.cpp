// OVCStringDecode on any text: never past the terminator, never past the
// buffer, always terminated. And the coder's round trip: the input's
// encoded form decodes to the input up to its first NUL, when that fits
// the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tarnfilter/CredentialCoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // An exact-size copy, so a read past the terminator is an overflow.
  auto text = std::make_unique<char[]>(size + 1);
  std::memcpy(text.get(), data, size);
  text[size] = '\0';
  auto out = std::make_unique<tarnfilter::DecodeBuffer>();
  tarnfilter::OVCStringDecode(text.get(), out.get());
  std::size_t decoded = strnlen(out->data(), out->size());
  if (decoded == out->size() || decoded > std::strlen(text.get()) / 2) {
    std::abort();
  }
  const std::size_t text_length = std::strlen(text.get());
  if (text_length < tarnfilter::kDecodeBufferSize) {
    tarnfilter::OVCStringDecode(tarnfilter::EncodeCredential({text.get(), text_length}).c_str(), out.get());
    if (std::strcmp(out->data(), text.get()) != 0) {
      std::abort();
    }
  }
  return 0;
}
