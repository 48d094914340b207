// Arrays of retained values.
#include "CFInternal.h"

using qx::cf::kArrayTypeID;

namespace {

const CFArray* AsArray(CFTypeRef object) { return qx::cf::As<CFArray>(object, kArrayTypeID); }

// Gives the mutating calls one test for both a wrong type and an array without writable storage;
// on null they return without doing anything.
std::vector<CFTypeRef>* Writable(CFMutableArrayRef array) {
  return AsArray(array) != nullptr ? array->mutableValues() : nullptr;
}

// Takes one reference per element, which the destructor gives back. Callers check the arguments
// first: a negative count would become a huge size in reserve, and a null element would later be
// dereferenced by description().
CFArray* MakeArray(const CFTypeRef* values, CFIndex count, bool isMutable) {
  std::vector<CFTypeRef> stored;
  stored.reserve(static_cast<size_t>(count));
  for (CFIndex i = 0; i < count; ++i) {
    stored.push_back(CFRetain(values[i]));
  }
  return new CFArray(isMutable, std::move(stored));
}

bool HasNull(const CFTypeRef* values, CFIndex count) {
  for (CFIndex i = 0; i < count; ++i) {
    if (values[i] == nullptr) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Balances the retain taken when a value was stored; removed values have already left the vector
// and are not released twice.
CFArray::~CFArray() {
  for (CFTypeRef value : values_) {
    CFRelease(value);
  }
}

CFTypeID CFArray::typeID() const { return kArrayTypeID; }

// The unchecked cast relies on CFEqual, which compares type IDs before it calls isEqual. Order
// matters: (1, 2) and (2, 1) differ.
bool CFArray::isEqual(const CFObject& other) const {
  const std::vector<CFTypeRef>& theirs = static_cast<const CFArray&>(other).values_;
  if (values_.size() != theirs.size()) {
    return false;
  }
  for (size_t i = 0; i < values_.size(); ++i) {
    if (!CFEqual(values_[i], theirs[i])) {
      return false;
    }
  }
  return true;
}

// Equal arrays have equal sizes, so they hash alike as CFHash users need. Unequal ones may
// collide, (1, 2) and (3, 4) both giving 2, and isEqual then decides.
CFHashCode CFArray::hash() const { return values_.size(); }

CFRef<CFStringRef> CFArray::description() const {
  CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable());
  CFStringAppend(text.get(), CFSTR("("));
  for (size_t i = 0; i < values_.size(); ++i) {
    if (i > 0) {
      CFStringAppend(text.get(), CFSTR(", "));
    }
    // The temporary description lives until the end of this statement, so the borrowed pointer
    // stays valid during the append.
    CFStringAppend(text.get(), values_[i]->description().get());
  }
  CFStringAppend(text.get(), CFSTR(")"));
  return text;
}

CFTypeID CFArrayGetTypeID() { return kArrayTypeID; }

CFArrayRef CFArrayCreate(const CFTypeRef* values, CFIndex count) {
  // HasNull runs last because it reads values; a null pointer is accepted with a count of 0 and
  // gives an empty array.
  if (count < 0 || (values == nullptr && count > 0) || HasNull(values, count)) {
    return nullptr;
  }
  return MakeArray(values, count, false);
}

CFArrayRef CFArrayCreateCopy(CFArrayRef array) {
  if (AsArray(array) == nullptr) {
    return nullptr;
  }
  // An immutable array can be shared, so its copy is the same object with one more reference. The
  // caller owes one CFRelease in either case.
  if (!array->isMutable()) {
    CFRetain(array);
    return array;
  }
  return MakeArray(array->values().data(), static_cast<CFIndex>(array->values().size()), false);
}

CFMutableArrayRef CFArrayCreateMutable() { return new CFArray(true, {}); }

CFMutableArrayRef CFArrayCreateMutableCopy(CFArrayRef array) {
  if (AsArray(array) == nullptr) {
    return nullptr;
  }
  return MakeArray(array->values().data(), static_cast<CFIndex>(array->values().size()), true);
}

CFMutableArrayRef CFArrayGetMutable(CFArrayRef array) {
  return AsArray(array) != nullptr && array->isMutable() ? const_cast<CFMutableArrayRef>(array) : nullptr;
}

CFIndex CFArrayGetCount(CFArrayRef array) {
  return AsArray(array) != nullptr ? static_cast<CFIndex>(array->values().size()) : 0;
}

// The result is borrowed: a caller that keeps it past a change to the array must retain it. A null
// or foreign object counts 0 elements, so the range test also covers the type.
CFTypeRef CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
  if (index < 0 || index >= CFArrayGetCount(array)) {
    return nullptr;
  }
  return array->values()[static_cast<size_t>(index)];
}

CFIndex CFArrayGetFirstIndexOfValue(CFArrayRef array, CFTypeRef value) {
  // The count is 0 for anything but an array, so array is not dereferenced in that case.
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    if (CFEqual(array->values()[static_cast<size_t>(i)], value)) {
      return i;
    }
  }
  return kCFNotFound;
}

Boolean CFArrayContainsValue(CFArrayRef array, CFTypeRef value) {
  return value != nullptr && CFArrayGetFirstIndexOfValue(array, value) != kCFNotFound;
}

void CFArrayAppendValue(CFMutableArrayRef array, CFTypeRef value) {
  CFArrayInsertValueAtIndex(array, CFArrayGetCount(array), value);
}

void CFArrayInsertValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value) {
  std::vector<CFTypeRef>* values = Writable(array);
  // An index equal to the size is allowed and appends; CFArrayAppendValue depends on this.
  if (values == nullptr || value == nullptr || index < 0 || index > static_cast<CFIndex>(values->size())) {
    return;
  }
  values->insert(values->begin() + index, CFRetain(value));
}

void CFArraySetValueAtIndex(CFMutableArrayRef array, CFIndex index, CFTypeRef value) {
  std::vector<CFTypeRef>* values = Writable(array);
  if (values == nullptr || value == nullptr || index < 0 || index >= static_cast<CFIndex>(values->size())) {
    return;
  }
  // The new value is retained before the old one is released, so storing the value already in the
  // slot cannot destroy it.
  CFTypeRef previous = std::exchange((*values)[static_cast<size_t>(index)], CFRetain(value));
  CFRelease(previous);
}

void CFArrayRemoveValueAtIndex(CFMutableArrayRef array, CFIndex index) {
  std::vector<CFTypeRef>* values = Writable(array);
  if (values == nullptr || index < 0 || index >= static_cast<CFIndex>(values->size())) {
    return;
  }
  // The slot is erased before the release, since a release can run a destructor and the array
  // should no longer hold the dying value by then.
  CFTypeRef removed = (*values)[static_cast<size_t>(index)];
  values->erase(values->begin() + index);
  CFRelease(removed);
}

void CFArrayRemoveAllValues(CFMutableArrayRef array) {
  std::vector<CFTypeRef>* values = Writable(array);
  if (values == nullptr) {
    return;
  }
  // Swapping empties the array first, so code run by the releases below sees an empty array and
  // not half-released elements.
  std::vector<CFTypeRef> removed;
  removed.swap(*values);
  for (CFTypeRef value : removed) {
    CFRelease(value);
  }
}
