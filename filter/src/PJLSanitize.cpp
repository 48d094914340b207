/*
 * Rebuilds a value one UTF-8 step at a time: malformed input becomes the replacement character,
 * line breaks and controls are dropped, and a double quote becomes an apostrophe in quoted values.
 */
#include "tarnfilter/PJLSanitize.h"

#include "tarnfilter/UTF8Scan.h"

namespace tarnfilter {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

std::string SanitizePJLValue(std::string_view value, PJLValueKind kind) {
  std::string safe;
  safe.reserve(value.size());
  while (!value.empty()) {
    const UTF8Step step = NextUTF8Step(value);
    if (!step.well_formed) {
      safe += kReplacementCharacter;
    } else if (step.code_point == '"' && kind == PJLValueKind::kQuoted) {
      safe.push_back('\'');
    } else if (!IsLineBreakOrControl(step.code_point)) {
      safe.append(value.substr(0, step.length));
    }
    // Malformed steps advance here too, so the loop ends only if every step has a nonzero length.
    value.remove_prefix(step.length);
  }
  return safe;
}

}  // namespace tarnfilter
