#include "qxtest/IconvUTF8.h"

#include <iconv.h>

#include <cstdlib>

namespace qxtest {

std::optional<std::u32string> IconvCodePoints(std::string_view text) {
  static iconv_t reader = iconv_open("UTF-32LE", "UTF-8");
  if (reader == reinterpret_cast<iconv_t>(-1)) {
    std::abort();
  }
  iconv(reader, nullptr, nullptr, nullptr, nullptr);
  std::string in(text);
  std::u32string out(in.size() + 1, U'\0');
  char* in_at = in.data();
  char* out_at = reinterpret_cast<char*>(out.data());
  std::size_t in_left = in.size();
  std::size_t out_left = out.size() * sizeof(char32_t);
  if (iconv(reader, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
    return std::nullopt;
  }
  out.resize(out.size() - out_left / sizeof(char32_t));
  return out;
}

}  // namespace qxtest
