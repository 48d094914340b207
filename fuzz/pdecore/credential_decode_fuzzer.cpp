// The credential decoders on any input: the byte-level decoder with any
// count up to the input's size (negative ones included) stays within its
// input and output; the string-level decoders never crash, and a text the
// plain decoder gives encodes back to digits, which decode to it again
// whenever they are few enough for the plain decoder to read: input outside
// the format can decode to 128 bytes, whose 256 digits it refuses.
//
// Input: four bytes of count, then the digits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "pdecore/CredentialBytes.h"
#include "pdecore/CredentialStrings.h"

namespace {

void CheckByteDecoder(const char* digits, size_t size, int32_t rawCount) {
  // Counts beyond the input are the caller's error, not the decoder's.
  const int32_t count = rawCount < 0 ? rawCount : static_cast<int32_t>(rawCount % (static_cast<int64_t>(size) + 1));
  const size_t outputSize = count > 0 ? (static_cast<size_t>(count) + 1) / 2 + 1 : 1;
  auto output = std::make_unique<char[]>(outputSize);
  const int32_t decoded = OVCStringDecodeMFP(digits, output.get(), count);
  if (decoded < 0 || static_cast<size_t>(decoded) + 1 != outputSize) std::abort();
}

void CheckStringDecoders(const uint8_t* bytes, size_t size) {
  // ISO Latin 1 maps every byte, so the decoders also see non-ASCII text.
  const auto encoded =
      CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(bytes, static_cast<CFIndex>(size), kCFStringEncodingISOLatin1));
  CFRelease(OVCFStringDecodeWithDecrypt(encoded.get(), 1, 2));
  const auto text = CFRef<CFStringRef>::adopt(OVCFStringDecode(encoded.get()));
  if (!text) return;
  const auto again = CFRef<CFStringRef>::adopt(OVCFStringEncode(text.get()));
  if (!again) std::abort();
  if (CFStringGetLength(again.get()) > kOVCredentialMaxEncoded) return;
  const auto back = CFRef<CFStringRef>::adopt(OVCFStringDecode(again.get()));
  if (!CFEqual(back.get(), text.get())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(int32_t)) return 0;
  int32_t count;
  std::memcpy(&count, data, sizeof count);
  data += sizeof count;
  size -= sizeof count;
  // An exact-size copy, so that a read past the input is an overflow.
  auto digits = std::make_unique<char[]>(size);
  std::memcpy(digits.get(), data, size);
  CheckByteDecoder(digits.get(), size, count);
  CheckStringDecoders(data, size);
  return 0;
}
