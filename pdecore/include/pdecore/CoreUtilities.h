// Small tests and lookups over platform values. None of them creates,
// copies or retains what it returns.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"

// Type codes of CFDictionaryGetValueWithType: the type the caller expects.
// Any other code (kOVValueTypeAny is the one used) returns the value as
// stored.
inline constexpr int32_t kOVValueTypeAny = 0;
inline constexpr int32_t kOVValueTypeDictionary = 1;
inline constexpr int32_t kOVValueTypeArray = 2;
inline constexpr int32_t kOVValueTypeString = 3;
inline constexpr int32_t kOVValueTypeURL = 4;
inline constexpr int32_t kOVValueTypeNumber = 5;
inline constexpr int32_t kOVValueTypeBoolean = 6;

// The value stored under key in dictionary, borrowed from it; null when
// dictionary is null, not a dictionary or empty, key is null or absent, or
// (for codes 1 to 6) the value is not of the expected type.
CFTypeRef CFDictionaryGetValueWithType(CFTypeRef dictionary, CFTypeRef key, int32_t type);

// True for null and for a string of length 0.
Boolean CFStringIsEmpty(CFStringRef string);

// True when both strings are non-null and equal over their whole length:
// exactly when caseSensitive is non-zero, ignoring letter case when it is 0.
Boolean CFStringEqualTo(CFStringRef a, CFStringRef b, uint8_t caseSensitive);
