// Numbers: a 64-bit integer or a double.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "CFInternal.h"

using qx::cf::kNumberTypeID;

namespace {

// The double as an exact int64, when it is one.
bool ExactInteger(double value, int64_t& integer) {
  // 2^63 is exactly representable; every double below it in magnitude that
  // has no fraction fits an int64.
  constexpr double kLimit = 9223372036854775808.0;
  // The negated range test also rejects NaN, for which both comparisons are false. The lower bound
  // is included because -2^63 fits an int64; the upper is not because 2^63 does not. The range
  // must be settled before the cast, which is undefined outside it.
  if (!(value >= -kLimit && value < kLimit) || std::trunc(value) != value) {
    return false;
  }
  integer = static_cast<int64_t>(value);
  return true;
}

// Writes the converted value even when it does not fit, and reports the fit in the result. Storing
// 300 as int8_t writes 44 and returns false.
template <class T>
bool StoreInteger(int64_t value, void* out) {
  auto converted = static_cast<T>(value);
  std::memcpy(out, &converted, sizeof converted);
  return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// True when the value survives the conversion: 0.5 does as a float, while 0.1 is rounded and gives
// false. NaN needs its own test because it is not equal to itself.
template <class T>
bool StoreReal(double value, void* out) {
  auto converted = static_cast<T>(value);
  std::memcpy(out, &converted, sizeof converted);
  return std::isnan(value) || static_cast<double>(converted) == value;
}

// Copies by bytes, so the caller's pointer need not be aligned for T.
template <class T>
T Load(const void* value) {
  T loaded;
  std::memcpy(&loaded, value, sizeof loaded);
  return loaded;
}

}  // namespace

CFTypeID CFNumber::typeID() const { return kNumberTypeID; }

bool CFNumber::isEqual(const CFObject& other) const {
  const auto& number = static_cast<const CFNumber&>(other);
  if (!isFloat_ && !number.isFloat_) {
    return integer_ == number.integer_;
  }
  if (isFloat_ && number.isFloat_) {
    return real_ == number.real_;
  }
  // An integer against a double is compared as int64, because converting the integer to double
  // could round it: 2^53 + 1 would wrongly match 2^53. Here 2 equals 2.0, and 2.5 equals no
  // integer.
  int64_t exact = 0;
  const CFNumber& real = isFloat_ ? *this : number;
  const CFNumber& integer = isFloat_ ? number : *this;
  return ExactInteger(real.real_, exact) && exact == integer.integer_;
}

CFHashCode CFNumber::hash() const {
  int64_t exact = integer_;
  // Numbers equal across the two kinds must hash alike, so a whole double uses its integer: 2 and
  // 2.0 both give 2, and -0.0 gives 0 as 0.0 does. Other doubles hash by their bits.
  if (isFloat_ && !ExactInteger(real_, exact)) {
    uint64_t bits;
    std::memcpy(&bits, &real_, sizeof bits);
    return static_cast<CFHashCode>(bits);
  }
  return static_cast<CFHashCode>(exact);
}

CFRef<CFStringRef> CFNumber::description() const {
  char text[40];
  if (!isFloat_) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(integer_));
  } else {
    // The shortest text that reads back as the same double.
    for (int precision = 1; precision <= 17; ++precision) {
      std::snprintf(text, sizeof text, "%.*g", precision, real_);
      // 0.1 stops at one digit, 0.25 needs two; 17 digits are enough for any double. NaN would
      // fail the comparison on each pass, so it ends the loop itself.
      if (std::strtod(text, nullptr) == real_ || std::isnan(real_)) {
        break;
      }
    }
  }
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(text, kCFStringEncodingASCII));
}

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN gives 0 and values out of range
// saturate, since casting them directly would be undefined.
int64_t CFNumber::integerValue() const {
  if (!isFloat_) {
    return integer_;
  }
  if (std::isnan(real_)) {
    return 0;
  }
  // This literal rounds to 2^63 as a double, so the test catches the first value that no longer
  // fits.
  if (real_ >= 9223372036854775807.0) {
    return std::numeric_limits<int64_t>::max();
  }
  if (real_ <= -9223372036854775808.0) {
    return std::numeric_limits<int64_t>::min();
  }
  return static_cast<int64_t>(real_);
}

double CFNumber::doubleValue() const { return isFloat_ ? real_ : static_cast<double>(integer_); }

CFTypeID CFNumberGetTypeID() { return kNumberTypeID; }

// The type tells how many bytes are read from value, so it must match what the pointer refers to.
// Integers are widened to int64 and floats to double, both without loss; an unknown type gives
// null.
CFNumberRef CFNumberCreate(CFNumberType type, const void* value) {
  if (value == nullptr) {
    return nullptr;
  }
  switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      return new CFNumber(static_cast<int64_t>(Load<int8_t>(value)));
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return new CFNumber(static_cast<int64_t>(Load<int16_t>(value)));
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return new CFNumber(static_cast<int64_t>(Load<int32_t>(value)));
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return new CFNumber(static_cast<int64_t>(Load<int64_t>(value)));
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
      return new CFNumber(static_cast<int64_t>(Load<long>(value)));
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return new CFNumber(static_cast<double>(Load<float>(value)));
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return new CFNumber(Load<double>(value));
  }
  return nullptr;
}

// Returns true when nothing was lost, but for a known type it writes the converted number either
// way: reading 2.5 as an int stores 2 and returns false. A wrong object, a null output or an
// unknown type leaves the output untouched.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
  if (qx::cf::As<CFNumber>(number, kNumberTypeID) == nullptr || value == nullptr) {
    return false;
  }
  int64_t exact = 0;
  int64_t integer = number->integerValue();
  double real = number->doubleValue();
  // Needed besides the range test: 1e30 saturates to the largest int64, which fits
  // kCFNumberSInt64Type, and it is this flag that makes the result false.
  bool integral = !number->isFloat() || ExactInteger(real, exact);
  // Large integers may round as doubles. 2^53 + 1 becomes 2^53, which no longer equals the
  // integer, so the read reports a loss.
  bool exactAsDouble = number->isFloat() || (ExactInteger(real, exact) && exact == integer);
  switch (type) {
    case kCFNumberSInt8Type:
    case kCFNumberCharType:
      // The store stands before the flag so that short-circuiting cannot skip the write.
      return StoreInteger<int8_t>(integer, value) && integral;
    case kCFNumberSInt16Type:
    case kCFNumberShortType:
      return StoreInteger<int16_t>(integer, value) && integral;
    case kCFNumberSInt32Type:
    case kCFNumberIntType:
      return StoreInteger<int32_t>(integer, value) && integral;
    case kCFNumberSInt64Type:
    case kCFNumberLongLongType:
      return StoreInteger<int64_t>(integer, value) && integral;
    case kCFNumberLongType:
    case kCFNumberCFIndexType:
      return StoreInteger<long>(integer, value) && integral;
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
      return StoreReal<float>(real, value) && exactAsDouble;
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
      return StoreReal<double>(real, value) && exactAsDouble;
  }
  return false;
}

Boolean CFNumberIsFloatType(CFNumberRef number) {
  return qx::cf::As<CFNumber>(number, kNumberTypeID) != nullptr && number->isFloat();
}
