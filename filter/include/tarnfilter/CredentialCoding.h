// Credentials in the job options travel as the hexadecimal text of their
// UTF-8 bytes ("616263" for "abc"): our print dialog writes them so, and
// the filter writes the credentials it takes from other sources so too,
// for the job header to decode. This is the filter's one coder for them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarnfilter {

inline constexpr std::size_t kDecodeBufferSize = 4096;
using DecodeBuffer = std::array<char, kDecodeBufferSize>;

// Each byte of text as two upper-case hexadecimal digits, high digit first.
[[nodiscard]] std::string EncodeCredential(std::string_view text);

// Decodes encoded (two digits a byte, high digit first) into output and
// terminates it with NUL. Does nothing when either is null.
// Outside the format: a value of more than 8190 digits is cut at the buffer
// (4095 bytes); a lone last digit is dropped; "a"-"f" count as "A"-"F"; any
// other character takes the value its code gives (code - 0x37 above "@",
// else code - 0x30), the byte kept to 8 bits. The text is never read past its
// terminator.
void OVCStringDecode(const char* encoded, DecodeBuffer* output);

// The text OVCStringDecode makes of encoded, up to its first NUL: a decoded
// NUL ends it. The partner of EncodeCredential.
[[nodiscard]] std::string DecodeCredential(const char* encoded);

}  // namespace tarnfilter
