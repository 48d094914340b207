// Arrays of values.
#pragma once

#include <vector>

#include "platform/CoreFoundation/CFObject.h"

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
