// The reference-counted base of all values and the type-independent calls.
#include <cinttypes>
#include <cstdio>

#include "CFInternal.h"

CFObject::~CFObject() = default;

void CFObject::retain() const {
  if (!immortal_) {
    // Relaxed order is enough because the caller already holds a reference, so the object cannot
    // vanish meanwhile.
    references_.fetch_add(1, std::memory_order_relaxed);
  }
}

void CFObject::release() const {
  if (immortal_) {
    return;
  }
  // fetch_sub returns the count before the decrement, so 1 marks the last reference. The
  // acquire-release order makes other threads' earlier use of the object visible before it is
  // deleted.
  if (references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete this;
  }
}

CFIndex CFObject::retainCount() const { return references_.load(std::memory_order_relaxed); }

bool CFObject::isEqual(const CFObject& other) const { return this == &other; }

// The address matches the identity comparison of isEqual; a type that overrides one must override
// the other.
CFHashCode CFObject::hash() const { return reinterpret_cast<uintptr_t>(this); }

CFRef<CFStringRef> CFObject::description() const {
  char text[48];
  std::snprintf(text, sizeof text, "<CFType %p>", static_cast<const void*>(this));
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(text, kCFStringEncodingASCII));
}

CFTypeRef CFRetain(CFTypeRef object) {
  if (object != nullptr) {
    object->retain();
  }
  return object;
}

void CFRelease(CFTypeRef object) {
  if (object != nullptr) {
    object->release();
  }
}

CFIndex CFGetRetainCount(CFTypeRef object) { return object != nullptr ? object->retainCount() : 0; }

// Null gives 0, which is no real type, as the IDs start at 1.
CFTypeID CFGetTypeID(CFTypeRef object) { return object != nullptr ? object->typeID() : 0; }

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
  if (a == b) {
    return true;
  }
  // The type comparison is what allows isEqual overrides to cast their argument unchecked. Two
  // nulls have already been found equal above.
  if (a == nullptr || b == nullptr || a->typeID() != b->typeID()) {
    return false;
  }
  return a->isEqual(*b);
}

CFHashCode CFHash(CFTypeRef object) { return object != nullptr ? object->hash() : 0; }

CFStringRef CFCopyDescription(CFTypeRef object) {
  // release() hands the reference to the caller, who must CFRelease it.
  return object != nullptr ? object->description().release() : nullptr;
}
