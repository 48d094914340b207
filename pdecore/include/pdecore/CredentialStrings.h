// String-level credential coders: a text's UTF-8 bytes as hexadecimal digits
// (see CredentialBytes.h), with the buffer limits the print settings rely
// on. Every result is a new string the caller releases, or null; failures
// write no message.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"

// Largest UTF-8 form a text may have to be encoded, and the digits it gives.
inline constexpr int32_t kOVCredentialMaxTextBytes = 255;
inline constexpr int32_t kOVCredentialMaxDigits = 2 * kOVCredentialMaxTextBytes;
// Longest encoded text each decoder reads.
inline constexpr int32_t kOVCredentialMaxEncoded = 255;
inline constexpr int32_t kOVCredentialMaxKeyedEncoded = 1023;

// The digits of text's UTF-8 bytes; null when text is null, cannot be
// converted, or takes more than 255 bytes.
CFStringRef OVCFStringEncode(CFStringRef text);

// The text whose UTF-8 bytes the digits of encoded give; null when encoded
// is null, not ASCII, longer than 255 characters, or its bytes are not
// UTF-8. A decoded NUL byte ends the text.
CFStringRef OVCFStringDecode(CFStringRef encoded);

// The keyed encoder keeps nothing of the text: an empty string for every
// text that converts within 255 UTF-8 bytes, null otherwise. The keys are
// not used.
CFStringRef OVCFStringEncodeWithEncrypt(CFStringRef text, int32_t keyA, int32_t keyB);

// Decodes up to 1023 ASCII characters, drops everything from the first "+"
// of the decoded bytes on, and reads the rest as UTF-8; null when encoded is
// null, not ASCII, too long, the rest exceeds 255 bytes or is not UTF-8.
// Reads back whatever OVCFStringEncodeWithEncrypt writes. The keys are not
// used.
CFStringRef OVCFStringDecodeWithDecrypt(CFStringRef encoded, int32_t keyA, int32_t keyB);
