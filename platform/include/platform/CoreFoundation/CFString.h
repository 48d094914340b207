// Strings of UTF-16 code units, their encodings, comparison and
// formatting.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

#include "platform/CoreFoundation/CFObject.h"

using CFStringEncoding = uint32_t;
inline constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
inline constexpr CFStringEncoding kCFStringEncodingMacJapanese = 1;  // Shift JIS
inline constexpr CFStringEncoding kCFStringEncodingISOLatin1 = 0x0201;
inline constexpr CFStringEncoding kCFStringEncodingWindowsLatin1 = 0x0500;
inline constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

// The system's default text encoding: Mac OS Roman, that of a system in a
// Western language.
CFStringEncoding CFStringGetSystemEncoding();

enum CFStringNormalizationForm : CFIndex {
  kCFStringNormalizationFormD = 0,
  kCFStringNormalizationFormKD = 1,
  kCFStringNormalizationFormC = 2,
  kCFStringNormalizationFormKC = 3,
};

using CFStringCompareFlags = CFOptionFlags;
inline constexpr CFStringCompareFlags kCFCompareCaseInsensitive = 1;  // full case folding
inline constexpr CFStringCompareFlags kCFCompareBackwards = 4;        // CFStringFind: last match
inline constexpr CFStringCompareFlags kCFCompareAnchored = 8;         // CFStringFind: at the start (or end)

// A string of UTF-16 code units.
class QX_PLATFORM_API CFString final : public CFObject {
 public:
  CFString(icu::UnicodeString text, bool isMutable);

  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;

  const icu::UnicodeString& text() const { return text_; }
  // Null for an immutable string.
  icu::UnicodeString* mutableText() { return mutable_ ? &text_ : nullptr; }
  bool isMutable() const { return mutable_; }

 private:
  friend const CFString* CFStringMakeConstant(const char* literal);
  struct ConstantTag {};
  CFString(icu::UnicodeString text, ConstantTag);

  icu::UnicodeString text_;
  bool mutable_;
};

using CFStringRef = const CFString*;
using CFMutableStringRef = CFString*;

// The interned, immortal string of a UTF-8 literal: the same pointer for the
// same text, process-wide. Use through CFSTR.
CFStringRef CFStringMakeConstant(const char* literal);
#define CFSTR(literal) CFStringMakeConstant("" literal "")

CFTypeID CFStringGetTypeID();

// Conversions from bytes fail (null) on any byte sequence that is invalid in
// the encoding or has no Unicode equivalent; nothing is ever substituted.
CFStringRef CFStringCreateWithCString(const char* cString, CFStringEncoding encoding);
CFStringRef CFStringCreateWithBytes(const uint8_t* bytes, CFIndex length, CFStringEncoding encoding);
CFStringRef CFStringCreateWithCharacters(const UniChar* characters, CFIndex count);
CFStringRef CFStringCreateCopy(CFStringRef string);
CFStringRef CFStringCreateWithSubstring(CFStringRef string, CFRange range);
CFMutableStringRef CFStringCreateMutable();
CFMutableStringRef CFStringCreateMutableCopy(CFStringRef string);
CFMutableStringRef CFStringGetMutable(CFStringRef string);  // null when immutable

CFIndex CFStringGetLength(CFStringRef string);                           // in UTF-16 units
UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index);  // 0 outside
// Copies the units of range; a range outside the string copies nothing.
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
// The string's own units, valid until the string changes or is released.
const UniChar* CFStringGetCharactersPtr(CFStringRef string);
// Converts the whole string into buffer with its terminating NUL. False when
// the result and its NUL do not fit in bufferSize bytes or a character cannot
// be represented in the encoding; the buffer's content is then unspecified.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
// The most bytes length UTF-16 units can take in encoding, without the NUL.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);

void CFStringAppend(CFMutableStringRef string, CFStringRef appended);
void CFStringAppendCString(CFMutableStringRef string, const char* cString, CFStringEncoding encoding);
void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted);
void CFStringDelete(CFMutableStringRef string, CFRange range);
void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement);
void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form);

// Without flags, compares UTF-16 units; kCFCompareCaseInsensitive compares
// the full case foldings. A null string sorts before every other.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags flags);
Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix);
Boolean CFStringHasSuffix(CFStringRef string, CFStringRef suffix);
// The first (with kCFCompareBackwards the last) occurrence, or
// {kCFNotFound, 0}.
CFRange CFStringFind(CFStringRef string, CFStringRef find, CFStringCompareFlags flags);

// printf formatting plus %@, which shows the description of a CFTypeRef or
// NSObject* argument ("(null)" for null). %s takes UTF-8 text. Gives null
// when the format is null or a %s argument is not valid UTF-8. Conversions
// it does not know are copied as they stand, consuming no argument.
CFStringRef CFStringCreateWithFormat(CFStringRef format, ...);
CFStringRef CFStringCreateWithFormatAndArguments(CFStringRef format, va_list arguments);

// C++ helpers.
// UTF-8; "" for null; an unpaired surrogate becomes U+FFFD (use
// CFStringGetCString where that must fail instead).
std::string CFStringToStdString(CFStringRef string);
CFStringRef CFStringCreateWithStdString(std::string_view utf8);    // null when not UTF-8
const icu::UnicodeString& CFStringGetUnicode(CFStringRef string);  // empty for null
