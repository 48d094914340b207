/*
 * Turns bytes into text by table lookup, high four bits first.
 */
#include "qxtest/Hex.h"

namespace qxtest {

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Unsigned, so that 0xE9 gives the indexes 14 and 9 rather than a negative one.
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace qxtest
