// Byte-level credential coders: each byte as two upper-case hexadecimal
// digits, high half-byte first, no separators. The filter decodes the same
// form with a decoder of its own; the two agree on the form and differ
// outside it (lower-case digits, a lone last digit), and both stay as they
// are (tests/contract).
#pragma once

#include <cstdint>

// Writes the 2 * count digits of the first count bytes into output, then a
// NUL, and returns 2 * count. Null bytes or output: nothing written, 0.
// count <= 0: only the NUL, 0. output must hold 2 * count + 1 bytes.
int32_t OVCStringEncodeMFP(const char* bytes, char* output, int32_t count);

// Decodes ceil(count / 2) bytes from the first count characters of digits
// into output, then a NUL, and returns the number of bytes. Null digits or
// output: nothing written, 0. count <= 0: only the NUL, 0. output must hold
// ceil(count / 2) + 1 bytes. Characters at or beyond count are never read.
int32_t OVCStringDecodeMFP(const char* digits, char* output, int32_t count);
