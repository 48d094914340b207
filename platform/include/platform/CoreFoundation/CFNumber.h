// Numbers: a 64-bit integer or a double.
#pragma once

#include "platform/CoreFoundation/CFObject.h"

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
