/*
 * Turns loosely typed nib values into C++ flags, integers and strings, and holds small text and
 * state conversions for controls. The readers test the Core Foundation type before casting and
 * report a mismatch as an empty optional or null, so a setter can refuse a value without touching
 * its object. nibBool falls back on nibIndex, and setNibAttributes passes entries on to the object
 * one by one.
 */
#include "AppKitSupport.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace appkit {

std::optional<bool> nibBool(CFTypeRef value) {
  if (value == nullptr) {
    return std::nullopt;
  }
  if (CFGetTypeID(value) == CFBooleanGetTypeID()) {
    return CFBooleanGetValue(static_cast<CFBooleanRef>(value)) != 0;
  }
  // A number with a fraction is no flag: nibIndex rejects 0.5, so the result is empty rather than
  // true.
  if (std::optional<CFIndex> number = nibIndex(value)) {
    return *number != 0;
  }
  return std::nullopt;
}

std::optional<CFIndex> nibIndex(CFTypeRef value) {
  if (value == nullptr || CFGetTypeID(value) != CFNumberGetTypeID()) {
    return std::nullopt;
  }
  CFIndex number = 0;
  if (!CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberCFIndexType, &number)) {
    return std::nullopt;
  }
  return number;
}

CFStringRef nibString(CFTypeRef value) {
  if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) {
    return nullptr;
  }
  return static_cast<CFStringRef>(value);
}

bool setNibAttributes(NSObject* object, CFTypeRef attributes) {
  if (attributes == nullptr || CFGetTypeID(attributes) != CFDictionaryGetTypeID()) {
    return false;
  }
  bool allTaken = true;
  for (const CFDictionary::Entry& entry : static_cast<CFDictionaryRef>(attributes)->entries()) {
    CFStringRef key = nibString(entry.key);
    // allTaken stands last in the chain so that a refused entry does not stop later ones from
    // being applied; the key test stands first because a null key must not be converted.
    allTaken = key != nullptr && object->setNibAttribute(CFStringToStdString(key), entry.value) && allTaken;
  }
  return allTaken;
}

int normalizedState(int state) {
  if (state > 0) {
    return 1;
  }
  return state < 0 ? -1 : 0;
}

CFRef<CFStringRef> copyOrEmpty(CFStringRef string) {
  if (string == nullptr) {
    return CFRef<CFStringRef>::retain(CFSTR(""));
  }
  return CFRef<CFStringRef>::adopt(CFStringCreateCopy(string));
}

int leadingInteger(CFStringRef text) {
  const std::string bytes = CFStringToStdString(text);
  const long number = std::strtol(bytes.c_str(), nullptr, 10);
  // Clamping comes before the narrowing cast, which could otherwise change the value. "42px" gives
  // 42, and 3000000000 gives INT_MAX where long has 64 bits.
  return static_cast<int>(std::clamp<long>(number, INT_MIN, INT_MAX));
}

CFRef<CFStringRef> makeString(const icu::UnicodeString& text) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(text.getBuffer(), text.length()));
}

}  // namespace appkit
