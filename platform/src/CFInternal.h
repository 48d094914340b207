// Shared by the value implementations: type IDs and small helpers.
#pragma once

#include "platform/CoreFoundation.h"

namespace qx::cf {

enum TypeID : CFTypeID {
  kStringTypeID = 1,
  kNumberTypeID,
  kBooleanTypeID,
  kURLTypeID,
  kDataTypeID,
  kArrayTypeID,
  kDictionaryTypeID,
  kObjectTypeID,
};

// The object cast to T when it has T's type ID, else null.
template <class T>
const T* As(CFTypeRef object, CFTypeID type) {
  return object != nullptr && object->typeID() == type ? static_cast<const T*>(object) : nullptr;
}

// A new string (+1) of the given text.
CFStringRef MakeString(icu::UnicodeString text);

}  // namespace qx::cf
