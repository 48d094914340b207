/*
 * Makes a value fit for one PJL line by dropping control bytes and, when quoted, turning double
 * quotes into single ones.
 */
#include "tarnfilter/PJLSanitize.h"

namespace tarnfilter {

std::string SanitizePJLValue(std::string_view value, PJLValueKind kind) {
  std::string safe;
  safe.reserve(value.size());
  for (char c : value) {
    // Unsigned, so UTF-8 bytes from 0x80 up are not taken for control bytes.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      continue;
    }
    safe.push_back(c == '"' && kind == PJLValueKind::kQuoted ? '\'' : c);
  }
  return safe;
}

}  // namespace tarnfilter
