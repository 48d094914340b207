// What property-list input is refused before libplist parses it: nesting
// deep enough to exhaust the stack, and NUL characters that libplist would
// keep, cut a key short at, or abort the process on.
#pragma once

#include <string_view>

namespace qx::cf {

// Deeper nesting than this is refused in both directions, so that neither
// our recursion nor libplist's can exhaust the stack on hostile input.
inline constexpr int kMaxDepth = 256;

// Whether the bytes of an XML or binary ("bplist00") property list are
// refused unparsed: XML nested deeper than kMaxDepth or holding a NUL byte,
// a binary list holding a string with a NUL.
bool RefusedPropertyListInput(std::string_view bytes);

}  // namespace qx::cf
