// The text rules behind the panels' entries, free of any control: Unicode
// Normalization Form C, display width, and the character filters of the
// input types (see EditText.h). Text is UTF-16; a character above U+FFFF is a
// surrogate pair. Every function stands alone and keeps no state.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"

// A code point (or, for a surrogate unit, the value formed with its
// neighbour).
using UTF32Char = uint32_t;

// A new string holding text in Normalization Form C; null for null.
CFRef<CFStringRef> stringConvertNormalize(CFStringRef text);

// The display width of one code point: 2 for the East Asian Width classes W,
// F and A of Unicode 5.0 (code points added later count 1), except below
// U+0100 and U+20AC, which count 1; 1 for every other value.
int32_t EastAsianWidthOfCodePoint(UTF32Char codePoint);

// The display width of the whole text: a surrogate pair counts once, with
// its code point's width; an unpaired surrogate unit counts with its own
// value's (1). Every unit is measured, a NUL unit as any other, so a NUL
// never hides what follows it from a length limit. 0 for null or empty.
int32_t CFStringGetEastAsianWidth(CFStringRef text);

// The value of the unit at index: the unit itself, or for a surrogate unit
// (high or low) the value formed with the unit after it, which is always
// 0x10000 or more (a surrogate in the last place is formed with 0: nothing
// past count is read). Stores index + 1 in *next when next is given. 0 when
// units is null or index lies outside 0..count-1.
UTF32Char UCFindComposedCharAtIndex(const UniChar* units, CFIndex count, CFIndex index, CFIndex* next);

// A new string of those of the first count units that key's input type
// accepts, in order (also when every unit is kept); null when units is null
// or count is not positive. A restricted type loses both units of every
// character above U+FFFF; the unrestricted one keeps everything. key is the
// entry's key constant as its control table row holds it.
CFRef<CFStringRef> CheckUniCharString(const UniChar* units, CFIndex count, const char* key);

// Whether key's input type accepts every one of the first count units,
// that is whether CheckUniCharString would give them all back; true for
// none. Makes no string: most keystrokes type what the entry accepts.
bool CheckUniCharsAccepted(const UniChar* units, CFIndex count, const char* key);

// Whether key's input type (GetEditTextType) accepts codePoint.
bool FilterEditTextInputKey(const char* key, UTF32Char codePoint);

// The tests of the input types.
bool NumericKeyFilter(UTF32Char codePoint);       // 0-9
bool AlphaNumericKeyFilter(UTF32Char codePoint);  // 0-9, A-Z, a-z
bool AsciiKeyFilter(UTF32Char codePoint);         // U+0020 to U+007E except '"' and '+'
bool WideCharKeyFilter(UTF32Char codePoint);      // every value
