// The border correction's numbers against the C library: ScanFloats must
// return what sscanf returns for every text, with the same float bits for
// every number read, and FormatFixed2 must write what printf's "%.2f"
// writes for every float.
//
// Input: the text of a line (up to the line buffer's size, ending at its
// first NUL, as a line's text does); its first four bytes, when there are
// four, are also the bits of a float to format.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qxtest/FilterReference.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/PSNumbers.h"

namespace {

using tarnfilter::ScannedFloats;

template <const char* const& kFormat>
void CheckScan(const std::string& text) {
  ScannedFloats want{};
  ScannedFloats got{};
  const int want_count = qxtest::LibraryScan(text.c_str(), kFormat, &want);
  // Wanting none makes every number read be stored.
  const int got_count = tarnfilter::ScanFloats<kFormat>(text.c_str(), 0, &got);
  if (got_count != want_count) {
    std::abort();
  }
  for (int i = 0; i < got_count; ++i) {
    if (std::bit_cast<uint32_t>(got[static_cast<std::size_t>(i)]) !=
        std::bit_cast<uint32_t>(want[static_cast<std::size_t>(i)])) {
      std::abort();
    }
  }
}

void CheckFormat(float value) {
  const std::string want = qxtest::PrintfFixed2(value);
  char got[tarnfilter::kFixed2Size];
  const std::size_t length = tarnfilter::FormatFixed2(value, got);
  if (std::string(got, length) != want) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), std::min(size, tarnfilter::kLineBufferSize - 1));
  CheckScan<tarnfilter::kPSScanBorder>(text);
  CheckScan<tarnfilter::kPSScanTranslateScale>(text);
  if (size >= sizeof(uint32_t)) {
    uint32_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    CheckFormat(std::bit_cast<float>(bits));
  }
  return 0;
}
