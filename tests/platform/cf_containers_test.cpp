// Numbers, dictionaries and arrays: value semantics, order, ownership and
// refusal to change immutable containers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/CoreFoundation.h"

namespace {

// Exercises the containers, numbers, URLs and raw data through their C functions: a test makes an
// object, edits or reads it, then compares the outcome. Objects from Create and Copy calls come
// with one reference, which Adopt passes to a CFRef so that it is dropped at the end of the test;
// results of Get calls are borrowed. The dictionary tests share a fixture that starts each of them
// with the same three entries in a fixed order, and their counts and order checks depend on it.
// Edits that must be ignored are judged by what the container holds afterwards.
template <class T>
CFRef<T> Adopt(T object) {
  return CFRef<T>::adopt(object);
}

// The type constant must match the C++ type behind the pointer, since the value is read through an
// untyped address.
CFRef<CFNumberRef> Int(int value) { return Adopt(CFNumberCreate(kCFNumberIntType, &value)); }
CFRef<CFNumberRef> Real(double value) { return Adopt(CFNumberCreate(kCFNumberDoubleType, &value)); }

// Gives the keys in the dictionary's own order, so tests can check order as well as content. The
// cast is unchecked: use it only on dictionaries whose keys are strings.
std::vector<std::string> Keys(CFDictionaryRef dictionary) {
  // The call that fills this buffer is given no length, so the vector must have room for all keys
  // beforehand. The null third argument leaves the values out.
  std::vector<CFTypeRef> keys(static_cast<size_t>(CFDictionaryGetCount(dictionary)));
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), nullptr);
  std::vector<std::string> names;
  for (CFTypeRef key : keys) {
    names.push_back(CFStringToStdString(static_cast<CFStringRef>(key)));
  }
  return names;
}

// ------------------------------------------------------------ numbers

TEST(CFNumber, ConvertsAndReportsLoss) {
  // 300 lies above the 8-bit maximum of 127 but fits in 16 bits, so the same number fails one
  // conversion and passes the next.
  CFRef<CFNumberRef> big = Int(300);
  int8_t small = 0;
  EXPECT_FALSE(CFNumberGetValue(big.get(), kCFNumberSInt8Type, &small));
  int16_t medium = 0;
  EXPECT_TRUE(CFNumberGetValue(big.get(), kCFNumberSInt16Type, &medium));
  EXPECT_EQ(medium, 300);
  double asDouble = 0;
  EXPECT_TRUE(CFNumberGetValue(big.get(), kCFNumberDoubleType, &asDouble));
  EXPECT_EQ(asDouble, 300.0);

  CFRef<CFNumberRef> fraction = Real(2.5);
  int32_t whole = 0;
  // False means that the value was changed by the conversion, not that nothing was written: 2.5
  // still stores its whole part, 2.
  EXPECT_FALSE(CFNumberGetValue(fraction.get(), kCFNumberSInt32Type, &whole));
  EXPECT_EQ(whole, 2);
  EXPECT_TRUE(CFNumberIsFloatType(fraction.get()));
  EXPECT_FALSE(CFNumberIsFloatType(big.get()));

  int64_t wide = INT64_MAX;
  CFRef<CFNumberRef> widest = Adopt(CFNumberCreate(kCFNumberSInt64Type, &wide));
  float narrow = 0;
  // A float has 24 significant bits and INT64_MAX needs 63, so the conversion rounds and is
  // reported as lossy.
  EXPECT_FALSE(CFNumberGetValue(widest.get(), kCFNumberFloat32Type, &narrow));
  CFIndex index = 0;
  EXPECT_TRUE(CFNumberGetValue(widest.get(), kCFNumberCFIndexType, &index));
  EXPECT_EQ(index, INT64_MAX);
  // A null number is a failed conversion, not a crash.
  EXPECT_FALSE(CFNumberGetValue(nullptr, kCFNumberIntType, &whole));
}

TEST(CFNumber, EqualByValueAcrossTypes) {
  // The temporaries live until the end of the full expression, so the borrowed pointers stay valid
  // during the comparison.
  EXPECT_TRUE(CFEqual(Int(2).get(), Real(2.0).get()));
  // Equal objects must hash alike, or a number stored as a key under one type could be missed when
  // looked up under another.
  EXPECT_EQ(CFHash(Int(2).get()), CFHash(Real(2.0).get()));
  EXPECT_FALSE(CFEqual(Int(2).get(), Real(2.5).get()));
  // Booleans are a type of their own, so 1 and true differ although both can mean yes.
  EXPECT_FALSE(CFEqual(Int(1).get(), kCFBooleanTrue));
  // The text is the shortest that names the same double, not a long expansion such as
  // 0.10000000000000001.
  CFRef<CFStringRef> text = Adopt(CFCopyDescription(Real(0.1).get()));
  EXPECT_EQ(CFStringToStdString(text.get()), "0.1");
}

TEST(CFBoolean, SingletonsAreImmortal) {
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_FALSE(CFBooleanGetValue(kCFBooleanFalse));
  EXPECT_FALSE(CFBooleanGetValue(nullptr));
  // This release has no matching retain. An ordinary object could be destroyed by it; the shared
  // constant must go on answering true.
  CFRelease(kCFBooleanTrue);
  EXPECT_TRUE(CFBooleanGetValue(kCFBooleanTrue));
  EXPECT_EQ(CFGetTypeID(kCFBooleanFalse), CFBooleanGetTypeID());
}

// ------------------------------------------------------------ dictionaries

class DictionaryTest : public testing::Test {
 protected:
  // Runs before each test. The order of these calls is the order that the walk and replace tests
  // expect.
  void SetUp() override {
    CFDictionarySetValue(dict_.get(), CFSTR("OVJobAccount"), CFSTR("False"));
    CFDictionarySetValue(dict_.get(), CFSTR("OVPrintMode"), CFSTR("Normal"));
    CFDictionarySetValue(dict_.get(), CFSTR("PageSize"), CFSTR("A4"));
  }

  // The framework builds a new fixture object for each test, so edits made in one are not seen by
  // another.
  CFRef<CFMutableDictionaryRef> dict_ = Adopt(CFDictionaryCreateMutable());
};

// Replacing a value keeps the key's place, while removing and adding it again moves it to the end.
// From account, mode, size, the first call changes mode in place, the second leaves mode, size,
// and the third gives mode, size, account.
TEST_F(DictionaryTest, KeepsInsertionOrderAcrossReplaceAndRemove) {
  CFDictionarySetValue(dict_.get(), CFSTR("OVPrintMode"), CFSTR("Secure"));
  CFDictionaryRemoveValue(dict_.get(), CFSTR("OVJobAccount"));
  CFDictionarySetValue(dict_.get(), CFSTR("OVJobAccount"), CFSTR("True"));
  EXPECT_EQ(Keys(dict_.get()), (std::vector<std::string>{"OVPrintMode", "PageSize", "OVJobAccount"}));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict_.get(), CFSTR("OVPrintMode")), CFSTR("Secure")));
}

TEST_F(DictionaryTest, FindsKeysByContent) {
  // Built at run time from bytes, so that a lookup comparing content is tried with a key other
  // than the literal used to store the entry.
  CFRef<CFStringRef> key = Adopt(CFStringCreateWithCString("PageSize", kCFStringEncodingASCII));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict_.get(), key.get()), CFSTR("A4")));
  CFTypeRef value = nullptr;
  EXPECT_TRUE(CFDictionaryGetValueIfPresent(dict_.get(), key.get(), &value));
  // Matching by content still respects case.
  EXPECT_FALSE(CFDictionaryGetValueIfPresent(dict_.get(), CFSTR("pagesize"), &value));
  EXPECT_EQ(CFDictionaryGetValue(dict_.get(), nullptr), nullptr);
  EXPECT_EQ(CFDictionaryGetValue(nullptr, key.get()), nullptr);
}

TEST_F(DictionaryTest, AddAndReplaceOnlyTheirOwnCase) {
  // Add does nothing when the key exists, so A4 stays; Replace does nothing when it is missing, so
  // no Duplex entry appears.
  CFDictionaryAddValue(dict_.get(), CFSTR("PageSize"), CFSTR("Letter"));
  CFDictionaryReplaceValue(dict_.get(), CFSTR("Duplex"), CFSTR("None"));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict_.get(), CFSTR("PageSize")), CFSTR("A4")));
  EXPECT_FALSE(CFDictionaryContainsKey(dict_.get(), CFSTR("Duplex")));
  // A null value is not stored, so the count stays at three.
  CFDictionarySetValue(dict_.get(), CFSTR("Duplex"), nullptr);
  EXPECT_EQ(CFDictionaryGetCount(dict_.get()), 3);
}

TEST_F(DictionaryTest, ImmutableCopyRefusesChanges) {
  CFRef<CFDictionaryRef> copy = Adopt(CFDictionaryCreateCopy(dict_.get()));
  // Asking for the mutable form is how a caller learns whether it may write: null for an immutable
  // dictionary, the same pointer for a mutable one.
  EXPECT_EQ(CFDictionaryGetMutable(copy.get()), nullptr);
  EXPECT_EQ(CFDictionaryGetMutable(dict_.get()), dict_.get());
  // The cast gets past the compiler, so that the refusal at run time is what gets tested.
  auto* forced = const_cast<CFMutableDictionaryRef>(copy.get());
  CFDictionarySetValue(forced, CFSTR("PageSize"), CFSTR("Letter"));
  CFDictionaryRemoveValue(forced, CFSTR("OVPrintMode"));
  CFDictionaryRemoveAllValues(forced);
  // The count would show a removal, and the comparison below would show the changed PageSize.
  EXPECT_EQ(CFDictionaryGetCount(copy.get()), 3);
  EXPECT_TRUE(CFEqual(copy.get(), dict_.get()));
}

TEST_F(DictionaryTest, MutableCopyIsIndependent) {
  CFRef<CFMutableDictionaryRef> copy = Adopt(CFDictionaryCreateMutableCopy(dict_.get()));
  CFDictionarySetValue(copy.get(), CFSTR("PageSize"), CFSTR("Letter"));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict_.get(), CFSTR("PageSize")), CFSTR("A4")));
  EXPECT_FALSE(CFEqual(copy.get(), dict_.get()));
}

TEST_F(DictionaryTest, RetainsValuesUntilRemoved) {
  CFRef<CFNumberRef> number = Int(7);
  CFDictionarySetValue(dict_.get(), CFSTR("copies"), number.get());
  // One reference belongs to the local CFRef and one to the dictionary.
  EXPECT_EQ(CFGetRetainCount(number.get()), 2);
  // Storing another value under the same key must drop the reference to the old one, or the number
  // would leak.
  CFDictionarySetValue(dict_.get(), CFSTR("copies"), CFSTR("seven"));
  EXPECT_EQ(CFGetRetainCount(number.get()), 1);
}

TEST_F(DictionaryTest, CopiesMutableStringKeys) {
  // The dictionary must keep its own copy of a mutable key. Otherwise the append below would turn
  // the stored key into "ResolutionX" and the entry could no longer be found under "Resolution".
  CFRef<CFMutableStringRef> key = Adopt(CFStringCreateMutableCopy(CFSTR("Resolution")));
  CFDictionarySetValue(dict_.get(), key.get(), CFSTR("600dpi"));
  CFStringAppend(key.get(), CFSTR("X"));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict_.get(), CFSTR("Resolution")), CFSTR("600dpi")));
  EXPECT_EQ(CFDictionaryGetValue(dict_.get(), key.get()), nullptr);
}

TEST_F(DictionaryTest, ApplyWalksASnapshotInOrder) {
  // The callback is a plain function pointer and cannot capture, so the dictionary and the
  // collected names travel through the context argument.
  struct Walk {
    CFMutableDictionaryRef dict;
    std::vector<std::string> seen;
  } walk{dict_.get(), {}};
  CFDictionaryApplyFunction(
      dict_.get(),
      [](CFTypeRef key, CFTypeRef, void* context) {
        auto* w = static_cast<Walk*>(context);
        w->seen.push_back(CFStringToStdString(static_cast<CFStringRef>(key)));
        // The first call already empties the dictionary, yet all three keys must still be visited,
        // so the walk cannot read the live entries as it goes.
        CFDictionaryRemoveAllValues(w->dict);
      },
      &walk);
  EXPECT_EQ(walk.seen, (std::vector<std::string>{"OVJobAccount", "OVPrintMode", "PageSize"}));
  EXPECT_EQ(CFDictionaryGetCount(dict_.get()), 0);
}

TEST(CFDictionaryCreate, LaterDuplicateKeyWinsAndNullsAreRefused) {
  // The repeated "a" keeps its first place but takes the later value: a, b, a with 1, 2, 3 becomes
  // a = 3, b = 2.
  CFTypeRef keys[] = {CFSTR("a"), CFSTR("b"), CFSTR("a")};
  CFTypeRef values[] = {CFSTR("1"), CFSTR("2"), CFSTR("3")};
  CFRef<CFDictionaryRef> dict = Adopt(CFDictionaryCreate(keys, values, 3));
  EXPECT_EQ(Keys(dict.get()), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict.get(), CFSTR("a")), CFSTR("3")));
  // One null among the values refuses the whole dictionary instead of leaving out that entry.
  CFTypeRef withNull[] = {CFSTR("1"), nullptr, CFSTR("3")};
  EXPECT_EQ(CFDictionaryCreate(keys, withNull, 3), nullptr);
}

// ------------------------------------------------------------ arrays

TEST(CFArray, EditsInPlaceWithinBounds) {
  // Traced: b, then a b, then a b c, as inserting at the count appends. Index 9 is beyond the end
  // and null is no element, so both calls are ignored.
  CFRef<CFMutableArrayRef> array = Adopt(CFArrayCreateMutable());
  CFArrayAppendValue(array.get(), CFSTR("b"));
  CFArrayInsertValueAtIndex(array.get(), 0, CFSTR("a"));
  CFArrayInsertValueAtIndex(array.get(), 2, CFSTR("c"));
  CFArrayInsertValueAtIndex(array.get(), 9, CFSTR("x"));
  CFArrayAppendValue(array.get(), nullptr);
  ASSERT_EQ(CFArrayGetCount(array.get()), 3);
  CFArraySetValueAtIndex(array.get(), 1, CFSTR("B"));
  // Index 5 is out of range and changes nothing. Removing index 0 then shifts the rest down,
  // leaving B and c at 0 and 1.
  CFArrayRemoveValueAtIndex(array.get(), 5);
  CFArrayRemoveValueAtIndex(array.get(), 0);
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(array.get(), 0), CFSTR("B")));
  EXPECT_TRUE(CFEqual(CFArrayGetValueAtIndex(array.get(), 1), CFSTR("c")));
  // Reading past the end or at a negative index gives null.
  EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), 2), nullptr);
  EXPECT_EQ(CFArrayGetValueAtIndex(array.get(), -1), nullptr);
  CFRef<CFStringRef> c = Adopt(CFStringCreateWithCString("c", kCFStringEncodingASCII));
  EXPECT_TRUE(CFArrayContainsValue(array.get(), c.get()));
  EXPECT_EQ(CFArrayGetFirstIndexOfValue(array.get(), c.get()), 1);
  EXPECT_FALSE(CFArrayContainsValue(array.get(), CFSTR("a")));
}

TEST(CFArray, ImmutableRefusesChangesAndNullElements) {
  CFTypeRef values[] = {CFSTR("a"), CFSTR("b")};
  CFRef<CFArrayRef> array = Adopt(CFArrayCreate(values, 2));
  EXPECT_EQ(CFArrayGetMutable(array.get()), nullptr);
  auto* forced = const_cast<CFMutableArrayRef>(array.get());
  CFArrayAppendValue(forced, CFSTR("c"));
  CFArrayRemoveAllValues(forced);
  EXPECT_EQ(CFArrayGetCount(array.get()), 2);
  // As with dictionaries, a single null element refuses the whole array.
  CFTypeRef withNull[] = {CFSTR("a"), nullptr};
  EXPECT_EQ(CFArrayCreate(withNull, 2), nullptr);
  CFRef<CFMutableArrayRef> copy = Adopt(CFArrayCreateMutableCopy(array.get()));
  CFArrayAppendValue(copy.get(), CFSTR("c"));
  EXPECT_EQ(CFArrayGetCount(copy.get()), 3);
  EXPECT_FALSE(CFEqual(copy.get(), array.get()));
}

TEST(CFRef, CopiesRetainMovesTransfer) {
  CFRef<CFStringRef> first = Adopt(CFStringCreateWithCString("x", kCFStringEncodingASCII));
  // Copying adds a reference, moving hands over the existing one and empties the source, and reset
  // gives one up, so the count runs 2, 2, 1.
  CFRef<CFStringRef> second = first;
  EXPECT_EQ(CFGetRetainCount(first.get()), 2);
  CFRef<CFStringRef> third = std::move(second);
  EXPECT_FALSE(second);
  EXPECT_EQ(CFGetRetainCount(first.get()), 2);
  third.reset();
  EXPECT_EQ(CFGetRetainCount(first.get()), 1);
  // release() leaves the count alone and passes the duty to release on to the caller, hence the
  // explicit CFRelease at the end.
  CFStringRef released = first.release();
  EXPECT_FALSE(first);
  EXPECT_EQ(CFGetRetainCount(released), 1);
  CFRelease(released);
}

// ------------------------------------------------------------ URLs and data

TEST(CFURL, FileURLsRoundTripTheirPath) {
  // The second argument marks a directory, which puts the slash at the end of the URL. The space
  // becomes %20, and reading the path back undoes both.
  CFRef<CFURLRef> url = Adopt(CFURLCreateWithFileSystemPath(CFSTR("/tmp/My Plug-in.plugin"), true));
  ASSERT_TRUE(url);
  EXPECT_EQ(CFStringToStdString(CFURLGetString(url.get())), "file:///tmp/My%20Plug-in.plugin/");
  CFRef<CFStringRef> path = Adopt(CFURLCopyFileSystemPath(url.get()));
  EXPECT_EQ(CFStringToStdString(path.get()), "/tmp/My Plug-in.plugin");
  // Only absolute paths are taken here: a relative one gives null.
  EXPECT_EQ(CFURLCreateWithFileSystemPath(CFSTR("relative/path"), false), nullptr);
  CFRef<CFURLRef> web = Adopt(CFURLCreateWithString(CFSTR("ipp://printer.local/ipp/print")));
  ASSERT_TRUE(web);
  EXPECT_EQ(CFURLCopyFileSystemPath(web.get()), nullptr);
  EXPECT_EQ(CFURLCreateWithString(CFSTR("has space")), nullptr);
  // An escape needs two hex digits, so "%2" stands for no byte and no path can be given.
  CFRef<CFURLRef> broken = Adopt(CFURLCreateWithString(CFSTR("file:///a%2")));
  EXPECT_EQ(CFURLCopyFileSystemPath(broken.get()), nullptr);
}

TEST(CFData, KeepsBytes) {
  // The leading zero byte shows that the length, not a terminator, bounds the data.
  const uint8_t bytes[] = {0, 1, 0xFF};
  CFRef<CFDataRef> data = Adopt(CFDataCreate(bytes, 3));
  ASSERT_EQ(CFDataGetLength(data.get()), 3);
  EXPECT_EQ(CFDataGetBytePtr(data.get())[2], 0xFF);
  // Empty data still has a non-null pointer, while a null source with a length above zero is
  // refused.
  CFRef<CFDataRef> empty = Adopt(CFDataCreate(nullptr, 0));
  EXPECT_NE(CFDataGetBytePtr(empty.get()), nullptr);
  EXPECT_EQ(CFDataCreate(nullptr, 2), nullptr);
  CFRef<CFStringRef> text = Adopt(CFCopyDescription(data.get()));
  EXPECT_EQ(CFStringToStdString(text.get()), "<0001ff>");
}

}  // namespace
