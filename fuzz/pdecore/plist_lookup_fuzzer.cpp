// CFDictionaryGetValueWithType over any property list: every type code and
// a few keys, on the top-level value and on every value one level down. A
// value found for codes 1 to 6 must be of the named type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "pdecore/CoreUtilities.h"

namespace {

// The first and last codes lie just outside the named ones; for them and for kOVValueTypeAny the
// lookup only has to return.
constexpr int32_t kCodes[] = {-1,
                              kOVValueTypeAny,
                              kOVValueTypeDictionary,
                              kOVValueTypeArray,
                              kOVValueTypeString,
                              kOVValueTypeURL,
                              kOVValueTypeNumber,
                              kOVValueTypeBoolean,
                              7};

// The default stands for kOVValueTypeBoolean alone, because LookUp asks only about codes from
// dictionary to boolean.
CFTypeID TypeOfCode(int32_t code) {
  switch (code) {
    case kOVValueTypeDictionary:
      return CFDictionaryGetTypeID();
    case kOVValueTypeArray:
      return CFArrayGetTypeID();
    case kOVValueTypeString:
      return CFStringGetTypeID();
    case kOVValueTypeURL:
      return CFURLGetTypeID();
    case kOVValueTypeNumber:
      return CFNumberGetTypeID();
    default:
      return CFBooleanGetTypeID();
  }
}

// A null result passes for every code; only a value of another type than the one asked for aborts.
void LookUp(CFTypeRef container, CFTypeRef key) {
  for (int32_t code : kCodes) {
    CFTypeRef value = CFDictionaryGetValueWithType(container, key, code);
    if (value != nullptr && code >= kOVValueTypeDictionary && code <= kOVValueTypeBoolean &&
        CFGetTypeID(value) != TypeOfCode(code))
      std::abort();
  }
}

// The keys include an empty string, a number where a string is usual, and null. The container may
// be null or no dictionary at all.
void LookUpAll(CFTypeRef container) {
  const int32_t one = 1;
  const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &one));
  for (CFTypeRef key :
       {static_cast<CFTypeRef>(CFSTR("QX210")), static_cast<CFTypeRef>(CFSTR("OVJobAccount")),
        static_cast<CFTypeRef>(CFSTR("")), static_cast<CFTypeRef>(number.get()), static_cast<CFTypeRef>(nullptr)})
    LookUp(container, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(data, static_cast<CFIndex>(size)));
  // The parity of the size sets the flag, so both settings get tried without using up an input
  // byte.
  const auto list = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(bytes.get(), size % 2 == 0));
  // Comes before the null check so that input which does not parse tests the lookup on a null
  // container.
  LookUpAll(list.get());
  if (!list || CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) return 0;
  const auto* dict = static_cast<CFDictionaryRef>(list.get());
  const CFIndex count = CFDictionaryGetCount(dict);
  auto values = std::make_unique<CFTypeRef[]>(static_cast<size_t>(count));
  // The values are borrowed from the dictionary, which list keeps alive through the loop.
  CFDictionaryGetKeysAndValues(dict, nullptr, values.get());
  for (CFIndex i = 0; i < count; ++i) LookUpAll(values[i]);
  return 0;
}
