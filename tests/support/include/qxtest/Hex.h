// Credentials as the dialog writes them, made independently of the code
// under test: the upper-case hexadecimal text of their bytes.
#pragma once

#include <string>
#include <string_view>

namespace qxtest {

// Two upper-case hexadecimal digits per byte, in order ("abc" -> "616263").
std::string Hex(std::string_view bytes);

}  // namespace qxtest
