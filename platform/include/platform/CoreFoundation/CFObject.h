// The base of every value: the scalar types, CFObject with its reference
// count, the functions every value answers, and CFRef, which owns one
// reference.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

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
