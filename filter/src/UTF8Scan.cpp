/*
 * Decodes UTF-8 one code point at a time. NextUTF8Step picks the sequence length from the lead
 * byte, gathers the continuation bytes and then checks the value; IsWellFormedUTF8 repeats this,
 * dropping each step's length, until the text is empty or a step fails.
 */
#include "tarnfilter/UTF8Scan.h"

namespace tarnfilter {
namespace {

struct LeadByte {
  unsigned char low;
  unsigned char high;
  std::size_t length;
  char32_t smallest;  // below it, the sequence is an overlong form
};

// The lead bytes of the sequences of two to four bytes.
constexpr LeadByte kLeadBytes[] = {
    {0xC0, 0xDF, 2, 0x80},
    {0xE0, 0xEF, 3, 0x800},
    {0xF0, 0xF7, 4, 0x10000},
};

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// The text must not be empty, as its first byte is read unchecked. An ill-formed step has length
// 1, so a caller can resume at the next byte.
UTF8Step NextUTF8Step(std::string_view text) {
  const auto first = static_cast<unsigned char>(text[0]);
  const UTF8Step ill_formed{first, 1, false};
  if (first < 0x80) {
    return {first, 1, true};
  }
  for (const LeadByte& lead : kLeadBytes) {
    if (first < lead.low || first > lead.high) {
      continue;
    }
    if (text.size() < lead.length) {
      return ill_formed;
    }
    // The shift leaves the lead's payload bits: for E2 80 A8 the mask is 0x0F, and the value grows
    // 0x2, 0x80, 0x2028.
    char32_t code_point = first & (0x7F >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (!IsContinuation(byte)) {
        return ill_formed;
      }
      code_point = (code_point << 6) | (byte & 0x3F);
    }
    // The table admits leads up to F7, so F4 90 80 80 gets here as 0x110000.
    if (code_point < lead.smallest || code_point > kLastCodePoint ||
        (code_point >= kFirstSurrogate && code_point <= kLastSurrogate)) {
      return ill_formed;
    }
    return {code_point, lead.length, true};
  }
  // Stray continuation bytes and F8 to FF match no row.
  return ill_formed;
}

bool IsWellFormedUTF8(std::string_view text) {
  while (!text.empty()) {
    const UTF8Step step = NextUTF8Step(text);
    if (!step.well_formed) {
      return false;
    }
    text.remove_prefix(step.length);
  }
  return true;
}

bool IsLineBreakOrControl(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F) || code_point == 0x2028 ||
         code_point == 0x2029;
}

}  // namespace tarnfilter
