// Helpers shared by the dialog controls' sources: class registration and the
// reading of nib attribute values.
#pragma once

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// Internal to the library: nothing here is exported.
namespace appkit __attribute__((visibility("hidden"))) {

  // Registers the platform class T under name with its own selectors. Called
  // from T::classObject() (once, through a function-local static) and so from
  // the library's load through each source file's registration constant.
  template <class T>
  const NSClass* registerClass(std::string name, const NSClass* superclass, std::vector<std::string> selectors) {
    return NSRegisterClass(NSClassMake<T>(std::move(name), superclass, std::move(selectors)));
  }

  // A nib value as a flag: a boolean, or a number (non-zero is true).
  std::optional<bool> nibBool(CFTypeRef value);
  // A nib value as an integer: a number without a fraction.
  std::optional<CFIndex> nibIndex(CFTypeRef value);
  // A nib value as a string (borrowed), or null when it is none.
  CFStringRef nibString(CFTypeRef value);

  // One attribute a class takes from a nib: its key and the setter that
  // applies a value, answering false for a value of the wrong kind.
  template <class T>
  struct NibAttribute {
    std::string_view key;
    bool (*set)(T& object, CFTypeRef value);
  };

  // Applies the attribute of that key from the table: nothing when the table
  // has no such key (the superclass may know it), else whether it was taken.
  template <class T, size_t N>
  std::optional<bool> applyNibAttribute(T & object, const NibAttribute<T>(&table)[N], std::string_view key,
                                        CFTypeRef value) {
    for (const NibAttribute<T>& attribute : table) {
      if (attribute.key == key) {
        return attribute.set(object, value);
      }
    }
    return std::nullopt;
  }

  // Setters for the table from a member function taking a string, a flag or
  // an integer.
  template <class T, void (T::*Set)(CFStringRef)>
  bool setNibString(T & object, CFTypeRef value) {
    CFStringRef text = nibString(value);
    if (text != nullptr) {
      (object.*Set)(text);
    }
    return text != nullptr;
  }

  template <class T, void (T::*Set)(bool)>
  bool setNibFlag(T & object, CFTypeRef value) {
    std::optional<bool> flag = nibBool(value);
    if (flag) {
      (object.*Set)(*flag);
    }
    return flag.has_value();
  }

  template <class T, class Integer, void (T::*Set)(Integer)>
  bool setNibInteger(T & object, CFTypeRef value) {
    std::optional<CFIndex> number = nibIndex(value);
    if (number) {
      (object.*Set)(static_cast<Integer>(std::clamp<CFIndex>(*number, INT_MIN, INT_MAX)));
    }
    return number.has_value();
  }

  // Sets every entry of a dictionary as a nib attribute of object; false when
  // the value is no dictionary or an entry is refused or has no string key.
  bool setNibAttributes(NSObject * object, CFTypeRef attributes);

  // A button or cell state: 1 on, 0 off, -1 mixed; any positive value is on,
  // any negative one mixed.
  int normalizedState(int state);

  // The string or, for null, the empty string: controls show "" for no text.
  CFRef<CFStringRef> copyOrEmpty(CFStringRef string);

  // The leading decimal integer of text after blanks, clamped to int; 0 when
  // there is none.
  int leadingInteger(CFStringRef text);

  // A new immutable string holding text.
  CFRef<CFStringRef> makeString(const icu::UnicodeString& text);

}  // namespace appkit
