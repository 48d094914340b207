/*
 * Null-tolerant helpers for Core Foundation dictionaries and strings. The dictionary lookup can
 * also check the type of the value, so that a caller may cast it to the type asked for.
 */
#include "pdecore/CoreUtilities.h"

#include <optional>

namespace {

// The type ID a type code asks for; none for a code without a type check.
std::optional<CFTypeID> ExpectedTypeID(int32_t type) {
  switch (type) {
    case kOVValueTypeDictionary:
      return CFDictionaryGetTypeID();
    case kOVValueTypeArray:
      return CFArrayGetTypeID();
    case kOVValueTypeString:
      return CFStringGetTypeID();
    case kOVValueTypeURL:
      return CFURLGetTypeID();
    case kOVValueTypeNumber:
      return CFNumberGetTypeID();
    case kOVValueTypeBoolean:
      return CFBooleanGetTypeID();
    default:
      return std::nullopt;
  }
}

}  // namespace

CFTypeRef CFDictionaryGetValueWithType(CFTypeRef dictionary, CFTypeRef key, int32_t type) {
  // The dictionary arrives untyped, so its type has to be checked before the cast below.
  if (dictionary == nullptr || key == nullptr || CFGetTypeID(dictionary) != CFDictionaryGetTypeID()) return nullptr;
  const auto* dict = static_cast<CFDictionaryRef>(dictionary);
  if (CFDictionaryGetCount(dict) == 0) return nullptr;
  CFTypeRef value = CFDictionaryGetValue(dict, key);
  const std::optional<CFTypeID> expected = ExpectedTypeID(type);
  // A stored boolean asked for as a number gives null. A code without a type check passes on
  // whatever was found, and the value still belongs to the dictionary.
  if (expected && (value == nullptr || CFGetTypeID(value) != *expected)) return nullptr;
  return value;
}

Boolean CFStringIsEmpty(CFStringRef string) { return string == nullptr || CFStringGetLength(string) == 0; }

Boolean CFStringEqualTo(CFStringRef a, CFStringRef b, uint8_t caseSensitive) {
  // Null equals nothing, not even another null.
  if (a == nullptr || b == nullptr) return false;
  const CFStringCompareFlags flags = caseSensitive == 0 ? kCFCompareCaseInsensitive : 0;
  return CFStringCompare(a, b, flags) == kCFCompareEqualTo;
}
