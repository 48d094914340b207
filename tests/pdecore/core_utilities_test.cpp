// The typed dictionary lookup, the two string tests and the silent trace
// facility.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/Foundation.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/Debug.h"

namespace {

using coretest::Str;

// One dictionary holding a value of every type the codes name.
class TypedLookup : public testing::Test {
 protected:
  // The order of values_ is part of the test: position 0 to 5 matches type codes 1 to 6, and the
  // data object comes last because no code names its type. The local references end with the
  // constructor while values_ keeps bare pointers, so the tests rely on the dictionary to keep the
  // objects alive.
  TypedLookup() {
    const int32_t number = 7;
    const auto inner = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
    const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithString(CFSTR("file:///tmp/x")));
    const auto num = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &number));
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(reinterpret_cast<const uint8_t*>("d"), 1));
    values_ = {inner.get(), array.get(), CFSTR("text"), url.get(), num.get(), kCFBooleanTrue, data.get()};
    for (size_t i = 0; i < values_.size(); ++i) CFDictionarySetValue(dict_.get(), Key(i), values_[i]);
  }

  static CFStringRef Key(size_t i) {
    // Must stay in the same order as values_, with one key for each value; an index of 7 or more
    // would read past the table.
    static const char* const kKeys[] = {"dictionary", "array", "string", "url", "number", "boolean", "data"};
    return CFStringMakeConstant(kKeys[i]);
  }

  CFRef<CFMutableDictionaryRef> dict_ = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  std::vector<CFTypeRef> values_;  // index i is stored under Key(i); type code i + 1 names its type
};

TEST_F(TypedLookup, EachCodeFindsOnlyItsOwnType) {
  for (size_t value = 0; value < values_.size(); ++value) {
    for (int32_t code = kOVValueTypeDictionary; code <= kOVValueTypeBoolean; ++code) {
      // Key "string" is index 2, so only code 3 may return it and the other five codes must give
      // null. The data value would need code 7, which the loop never reaches, so it is expected to
      // be null throughout.
      const CFTypeRef expected = static_cast<size_t>(code) == value + 1 ? values_[value] : nullptr;
      EXPECT_EQ(CFDictionaryGetValueWithType(dict_.get(), Key(value), code), expected)
          << "key " << CFStringToStdString(Key(value)) << " code " << code;
    }
  }
}

TEST_F(TypedLookup, OtherCodesReturnTheValueAsStored) {
  // 7 is the first number after the named types. An unknown code switches the type check off; it
  // does not make the lookup fail.
  for (int32_t code : {kOVValueTypeAny, 7, -1, 1000}) {
    for (size_t value = 0; value < values_.size(); ++value)
      EXPECT_EQ(CFDictionaryGetValueWithType(dict_.get(), Key(value), code), values_[value]) << code;
  }
}

TEST_F(TypedLookup, MissingKeyNullKeyAndNonDictionaryGiveNull) {
  for (int32_t code : {kOVValueTypeAny, kOVValueTypeString}) {
    EXPECT_EQ(CFDictionaryGetValueWithType(dict_.get(), CFSTR("absent"), code), nullptr);
    EXPECT_EQ(CFDictionaryGetValueWithType(dict_.get(), nullptr, code), nullptr);
    EXPECT_EQ(CFDictionaryGetValueWithType(nullptr, CFSTR("string"), code), nullptr);
    // A value that is not a dictionary is not looked into.
    EXPECT_EQ(CFDictionaryGetValueWithType(CFSTR("string"), CFSTR("string"), code), nullptr);
    // An array is a container too, but it has to be refused just like the string above.
    EXPECT_EQ(CFDictionaryGetValueWithType(values_[1], CFSTR("string"), code), nullptr);
  }
}

TEST_F(TypedLookup, EmptyDictionaryGivesNullForEveryCode) {
  const auto empty = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  // Covers the unfiltered code as well as the typed ones, since the loop starts at
  // kOVValueTypeAny.
  for (int32_t code = kOVValueTypeAny; code <= kOVValueTypeBoolean; ++code)
    EXPECT_EQ(CFDictionaryGetValueWithType(empty.get(), CFSTR("string"), code), nullptr) << code;
}

TEST_F(TypedLookup, ResultIsBorrowed) {
  const CFTypeRef value = values_[4];  // the number
  const CFIndex before = CFGetRetainCount(value);
  EXPECT_EQ(CFDictionaryGetValueWithType(dict_.get(), Key(4), kOVValueTypeNumber), value);
  // An unchanged retain count means the caller gets no reference of its own and must not release
  // the result.
  EXPECT_EQ(CFGetRetainCount(value), before);
}

TEST(StringTests, IsEmpty) {
  EXPECT_TRUE(CFStringIsEmpty(nullptr));
  EXPECT_TRUE(CFStringIsEmpty(CFSTR("")));
  // A single space counts as content, so the test for emptiness does no trimming.
  EXPECT_FALSE(CFStringIsEmpty(CFSTR(" ")));
  EXPECT_FALSE(CFStringIsEmpty(CFSTR("PageSize")));
}

// Each row carries two expected answers for one pair of strings, so a single case checks both the
// loose and the exact comparison.
struct EqualCase {
  const char* name;
  const char* a;  // null stands for a null string
  const char* b;
  bool ignoringCase;  // flag 0
  bool exact;         // flag 1 (and any other non-zero value)
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter,
// so a failure prints the case name instead of the raw bytes of the struct.
void PrintTo(const EqualCase& c, std::ostream* os) { *os << c.name; }

class StringEqualTo : public testing::TestWithParam<EqualCase> {};

TEST_P(StringEqualTo, ComparesWholeStringsWithTheCaseFlag) {
  const EqualCase& c = GetParam();
  // A null in the table becomes an empty reference whose get() is null, which keeps it apart from
  // "", which becomes a real string of length zero.
  const auto a = c.a != nullptr ? Str(c.a) : CFRef<CFStringRef>();
  const auto b = c.b != nullptr ? Str(c.b) : CFRef<CFStringRef>();
  EXPECT_EQ(static_cast<bool>(CFStringEqualTo(a.get(), b.get(), 0)), c.ignoringCase);
  EXPECT_EQ(static_cast<bool>(CFStringEqualTo(a.get(), b.get(), 1)), c.exact);
  // 0x80 has its lowest bit clear, so a comparison that tested only for 1 or only that bit would
  // fail here.
  EXPECT_EQ(static_cast<bool>(CFStringEqualTo(a.get(), b.get(), 0x80)), c.exact);
}

// Two empty strings are equal but two nulls are not, so a null on either side means "not equal"
// under both flags. The accented row needs case folding beyond ASCII. GoogleTest requires the
// names returned by the lambda to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(CoreUtilities, StringEqualTo,
                         testing::ValuesIn(std::initializer_list<EqualCase>{
                             {"Same", "PageSize", "PageSize", true, true},
                             {"LowerCase", "PageSize", "pagesize", true, false},
                             {"NonAsciiCase", "\u00c9t\u00e9", "\u00e9T\u00c9", true, false},
                             {"PrefixOnly", "PageSize", "PageSizes", false, false},
                             {"BothEmpty", "", "", true, true},
                             {"FirstNull", nullptr, "PageSize", false, false},
                             {"SecondNull", "PageSize", nullptr, false, false},
                             {"BothNull", nullptr, nullptr, false, false},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(TraceFacility, IsSilent) {
  NSLogClearLines();
  OVDebug* trace = OVDebug::Start(nullptr, CFSTR("Operation()"));
  // Start gives back null, so callers pass null on to the log and end functions, and these have to
  // accept it, including with format arguments.
  EXPECT_EQ(trace, nullptr);
  _DebugLog(trace, CFSTR("count = %d %s %@"), 3, "text", CFSTR("value"));
  _ErrorLog(trace, CFSTR("Invalid Parameter"));
  _LogEnd(trace);
  EXPECT_TRUE(NSLogCopyLines().empty());
}

}  // namespace
