// Values of the platform stand-in: reference-counted strings, numbers,
// booleans, URLs, data, arrays and dictionaries, and property-list
// conversion.
//
// Ownership: every function whose name contains Create or Copy returns a new
// reference (+1) that the caller gives back with CFRelease; every Get returns
// a borrowed pointer that stays valid while its owner holds it. CFRef<T>
// does the bookkeeping in C++ code.
//
// Null tolerance: every function accepts null handles and then does nothing
// and returns null, 0, false or an empty value.
//
// Mutability: only objects made by a ...CreateMutable... call can be changed;
// a mutator given an immutable object (through a const_cast) does nothing.
// CFStringGetMutable, CFArrayGetMutable and CFDictionaryGetMutable are the
// checked way from a read-only handle to a writable one.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/unistr.h>

// The platform's own API keeps default visibility even inside plug-in
// modules compiled with -fvisibility=hidden, so type information and vtables
// of platform classes are shared by every module of the process.
#define QX_PLATFORM_API __attribute__((visibility("default")))

using Boolean = unsigned char;
using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using UniChar = char16_t;

inline constexpr CFIndex kCFNotFound = -1;

struct CFRange {
  CFIndex location;
  CFIndex length;
};

constexpr CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

enum CFComparisonResult : CFIndex {
  kCFCompareLessThan = -1,
  kCFCompareEqualTo = 0,
  kCFCompareGreaterThan = 1,
};

template <class T>
class CFRef;
class CFString;

// Base of every value and every platform object. Reference counted; an
// object starts with one reference and deletes itself when the last one is
// released. Immortal objects (CFSTR constants, the boolean singletons)
// ignore retain and release.
class QX_PLATFORM_API CFObject {
 public:
  CFObject(const CFObject&) = delete;
  CFObject& operator=(const CFObject&) = delete;

  void retain() const;
  void release() const;
  CFIndex retainCount() const;

  // The value's type, as returned by CFGetTypeID.
  virtual CFTypeID typeID() const = 0;
  // Value equality behind CFEqual; the default is identity. Only called with
  // an object of the same type ID.
  virtual bool isEqual(const CFObject& other) const;
  // Must agree with isEqual: equal objects hash alike.
  virtual CFHashCode hash() const;
  // The text shown for the object by "%@" and CFCopyDescription.
  virtual CFRef<const CFString*> description() const;

 protected:
  constexpr CFObject() = default;
  struct Immortal {};
  constexpr explicit CFObject(Immortal) : immortal_(true) {}
  virtual ~CFObject();

 private:
  mutable std::atomic<CFIndex> references_{1};
  bool immortal_ = false;
};

using CFTypeRef = const CFObject*;

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
CFIndex CFGetRetainCount(CFTypeRef object);
CFTypeID CFGetTypeID(CFTypeRef object);
// True when both are null, the same object, or of one type and equal by
// value (strings by content, numbers by value whatever their type,
// containers element by element).
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
CFHashCode CFHash(CFTypeRef object);
// The object's description: a string is itself, a number its decimal value,
// a boolean "true" or "false", containers list their elements.
const CFString* CFCopyDescription(CFTypeRef object);

// Owns one reference to a value or platform object. Copies retain, moves
// transfer. adopt() takes over a +1 result, retain() adds a reference to a
// borrowed one.
template <class T>
class CFRef {
 public:
  CFRef() = default;
  CFRef(std::nullptr_t) {}
  CFRef(const CFRef& other) : object_(other.object_) { CFRetain(object_); }
  CFRef(CFRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  CFRef(CFRef<U>&& other) noexcept : object_(other.release()) {}
  ~CFRef() { CFRelease(object_); }

  CFRef& operator=(CFRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  [[nodiscard]] static CFRef adopt(T object) {
    CFRef ref;
    ref.object_ = object;
    return ref;
  }
  [[nodiscard]] static CFRef retain(T object) {
    CFRetain(object);
    return adopt(object);
  }

  T get() const { return object_; }
  T operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  // Gives up ownership: the caller now holds the reference.
  [[nodiscard]] T release() { return std::exchange(object_, nullptr); }
  // Releases the held object and adopts the given one.
  void reset(T object = nullptr) { *this = adopt(object); }

 private:
  T object_ = nullptr;
};

// ---------------------------------------------------------------- strings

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

// ---------------------------------------------------------------- numbers

enum CFNumberType : CFIndex {
  kCFNumberSInt8Type = 1,
  kCFNumberSInt16Type = 2,
  kCFNumberSInt32Type = 3,
  kCFNumberSInt64Type = 4,
  kCFNumberFloat32Type = 5,
  kCFNumberFloat64Type = 6,
  kCFNumberCharType = 7,
  kCFNumberShortType = 8,
  kCFNumberIntType = 9,
  kCFNumberLongType = 10,
  kCFNumberLongLongType = 11,
  kCFNumberFloatType = 12,
  kCFNumberDoubleType = 13,
  kCFNumberCFIndexType = 14,
};

// A number keeps either a 64-bit integer or a double.
class QX_PLATFORM_API CFNumber final : public CFObject {
 public:
  explicit CFNumber(int64_t value) : integer_(value), isFloat_(false) {}
  explicit CFNumber(double value) : real_(value), isFloat_(true) {}

  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;

  bool isFloat() const { return isFloat_; }
  int64_t integerValue() const;
  double doubleValue() const;

 private:
  int64_t integer_ = 0;
  double real_ = 0;
  bool isFloat_;
};

using CFNumberRef = const CFNumber*;

CFTypeID CFNumberGetTypeID();
CFNumberRef CFNumberCreate(CFNumberType type, const void* value);
// Writes the number converted to type; false when the conversion loses
// (a fraction cut off, a value out of the type's range).
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
Boolean CFNumberIsFloatType(CFNumberRef number);

// ---------------------------------------------------------------- booleans

class QX_PLATFORM_API CFBoolean final : public CFObject {
 public:
  constexpr explicit CFBoolean(bool value) : CFObject(Immortal{}), value_(value) {}
  CFTypeID typeID() const override;
  CFRef<const CFString*> description() const override;
  bool value() const { return value_; }

 private:
  bool value_;
};

using CFBooleanRef = const CFBoolean*;

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;
CFTypeID CFBooleanGetTypeID();
Boolean CFBooleanGetValue(CFBooleanRef boolean);

// ---------------------------------------------------------------- URLs

class QX_PLATFORM_API CFURL final : public CFObject {
 public:
  explicit CFURL(CFStringRef string);
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;
  CFStringRef string() const { return string_.get(); }

 private:
  CFRef<CFStringRef> string_;
};

using CFURLRef = const CFURL*;

CFTypeID CFURLGetTypeID();
// A "file://" URL of an absolute path, percent-encoded; a directory URL ends
// in "/". Null for a relative or empty path.
CFURLRef CFURLCreateWithFileSystemPath(CFStringRef path, Boolean isDirectory);
// Null for an empty string or one with characters a URL cannot hold
// (controls, space, non-ASCII).
CFURLRef CFURLCreateWithString(CFStringRef string);
CFStringRef CFURLGetString(CFURLRef url);
// The decoded path of a file URL without a trailing "/"; null for other URLs.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url);

// ---------------------------------------------------------------- data

class QX_PLATFORM_API CFData final : public CFObject {
 public:
  CFData(const uint8_t* bytes, CFIndex length);
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

using CFDataRef = const CFData*;

CFTypeID CFDataGetTypeID();
CFDataRef CFDataCreate(const uint8_t* bytes, CFIndex length);
const uint8_t* CFDataGetBytePtr(CFDataRef data);  // never null for a data object
CFIndex CFDataGetLength(CFDataRef data);

// ---------------------------------------------------------------- arrays

class QX_PLATFORM_API CFArray final : public CFObject {
 public:
  // Takes over values, each already retained.
  CFArray(bool isMutable, std::vector<CFTypeRef> values) : values_(std::move(values)), mutable_(isMutable) {}
  ~CFArray() override;
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;

  const std::vector<CFTypeRef>& values() const { return values_; }
  // Null for an immutable array.
  std::vector<CFTypeRef>* mutableValues() { return mutable_ ? &values_ : nullptr; }
  bool isMutable() const { return mutable_; }

 private:
  std::vector<CFTypeRef> values_;  // each retained
  bool mutable_;
};

using CFArrayRef = const CFArray*;
using CFMutableArrayRef = CFArray*;

CFTypeID CFArrayGetTypeID();
// Every element is retained by the array. Null elements are refused.
CFArrayRef CFArrayCreate(const CFTypeRef* values, CFIndex count);
CFArrayRef CFArrayCreateCopy(CFArrayRef array);
CFMutableArrayRef CFArrayCreateMutable();
CFMutableArrayRef CFArrayCreateMutableCopy(CFArrayRef array);
CFMutableArrayRef CFArrayGetMutable(CFArrayRef array);  // null when immutable
CFIndex CFArrayGetCount(CFArrayRef array);
CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);       // null outside
Boolean CFArrayContainsValue(CFArrayRef array, CFTypeRef value);         // by CFEqual
CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFTypeRef value);  // kCFNotFound
void CFArrayAppendValue(CFMutableArrayRef array, CFTypeRef value);
// index may equal the count (append); outside that nothing happens.
void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value);
void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value);
void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index);
void CFArrayRemoveAllValues(CFMutableArrayRef array);

// ---------------------------------------------------------------- dictionaries

class QX_PLATFORM_API CFDictionary final : public CFObject {
 public:
  struct Entry {
    CFTypeRef key;    // retained
    CFTypeRef value;  // retained
    CFHashCode keyHash;
  };

  // Takes over entries, whose keys and values are already retained and
  // whose keys are distinct.
  CFDictionary(bool isMutable, std::vector<Entry> entries) : entries_(std::move(entries)), mutable_(isMutable) {}
  ~CFDictionary() override;
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;

  const std::vector<Entry>& entries() const { return entries_; }
  // Null for an immutable dictionary.
  std::vector<Entry>* mutableEntries() { return mutable_ ? &entries_ : nullptr; }
  bool isMutable() const { return mutable_; }

 private:
  std::vector<Entry> entries_;
  bool mutable_;
};

using CFDictionaryRef = const CFDictionary*;
using CFMutableDictionaryRef = CFDictionary*;
using CFDictionaryApplierFunction = void (*)(CFTypeRef key, CFTypeRef value, void* context);

// Dictionaries keep their entries in insertion order; replacing a value
// keeps its place. Keys compare with CFEqual; keys and values are retained.
CFTypeID CFDictionaryGetTypeID();
CFDictionaryRef CFDictionaryCreate(const CFTypeRef* keys, const CFTypeRef* values, CFIndex count);
CFDictionaryRef CFDictionaryCreateCopy(CFDictionaryRef dictionary);
CFMutableDictionaryRef CFDictionaryCreateMutable();
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFDictionaryRef dictionary);
CFMutableDictionaryRef CFDictionaryGetMutable(CFDictionaryRef dictionary);  // null when immutable
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key);  // null when absent
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, CFTypeRef key, CFTypeRef* value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key);
// Fills keys and values (either may be null) with the borrowed entries in
// order; each array must hold CFDictionaryGetCount elements.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, CFTypeRef* keys, CFTypeRef* values);
// Calls applier for each entry in order, over a snapshot: the function may
// change the dictionary.
void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context);
// Adds or replaces. A null key or value is refused.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);      // only when absent
void CFDictionaryReplaceValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);  // only when present
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary);

// ---------------------------------------------------------------- property lists

using CFPropertyListRef = CFTypeRef;

enum CFPropertyListFormat : CFIndex {
  kCFPropertyListXMLFormat_v1_0 = 100,
  kCFPropertyListBinaryFormat_v1_0 = 200,
};

// Serializes dictionaries, arrays, strings, numbers, booleans and data (not
// URLs or objects); dictionary keys must be strings. Null when the value
// holds anything else, a string or key holding a NUL or a lone surrogate,
// or nests deeper than 256 levels.
CFDataRef CFPropertyListCreateData(CFPropertyListRef list, CFPropertyListFormat format);
// Reads an XML or binary property list. Dates become numbers of seconds
// since 2001-01-01, UIDs numbers. With mutableContainers every dictionary and
// array of the result is mutable. Null for anything that is not a whole,
// valid property list, and for one whose strings or keys, at any depth, hold
// a NUL: what is read can always be written again.
CFPropertyListRef CFPropertyListCreateWithData(CFDataRef data, Boolean mutableContainers);
CFPropertyListRef CFPropertyListCreateFromFile(const char* path, Boolean mutableContainers);
