// Text from the job options reaches PJL strings under STRINGCODESET =
// UTF8. A printer with a lenient decoder reads an overlong form (C0 A2 for
// '"', C0 8D C0 8A for CR LF) as the character it stands for, and takes
// NEL and the Unicode line and paragraph separators for line ends; the
// filter reads the text strictly, one well-formed character at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnfilter {

// One step through UTF-8 text: the character at its start, and how many
// bytes it takes. An ill-formed sequence (a stray continuation byte, an
// overlong form, a surrogate, a code point above U+10FFFF, a sequence cut
// short) is one byte long and not well formed.
struct UTF8Step {
  char32_t code_point;
  std::size_t length;
  bool well_formed;
};

// The step at the start of text, which must not be empty.
UTF8Step NextUTF8Step(std::string_view text);

// Whether all of text is well-formed UTF-8.
bool IsWellFormedUTF8(std::string_view text);

// Whether the character ends or breaks a line, or is a control character:
// the C0 and C1 controls, DEL, U+2028 LINE SEPARATOR, U+2029 PARAGRAPH
// SEPARATOR.
bool IsLineBreakOrControl(char32_t code_point);

}  // namespace tarnfilter
