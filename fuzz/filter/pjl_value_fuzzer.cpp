// SanitizePJLValue on any bytes, checked against glibc's iconv as an
// independent UTF-8 reader: the safe form is UTF-8, holds no C0 control,
// DEL, C1 control (NEL among them), U+2028 or U+2029, and no '"' when
// quoted; text that iconv reads as UTF-8 and that holds none of those
// passes unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "qxtest/IconvUTF8.h"
#include "tarnfilter/PJLSanitize.h"

namespace {

bool IsUnsafe(char32_t c, bool quoted) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (quoted && c == '"');
}

bool AnyUnsafe(const std::u32string& code_points, bool quoted) {
  for (char32_t c : code_points) {
    if (IsUnsafe(c, quoted)) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  const std::optional<std::u32string> in_points = qxtest::IconvCodePoints(value);
  for (const bool quoted : {false, true}) {
    const std::string safe = tarnfilter::SanitizePJLValue(
        value, quoted ? tarnfilter::PJLValueKind::kQuoted : tarnfilter::PJLValueKind::kBare);
    const std::optional<std::u32string> out_points = qxtest::IconvCodePoints(safe);
    if (!out_points || AnyUnsafe(*out_points, quoted)) {
      std::abort();
    }
    if (in_points && !AnyUnsafe(*in_points, quoted) && safe != value) {
      std::abort();
    }
  }
  return 0;
}
