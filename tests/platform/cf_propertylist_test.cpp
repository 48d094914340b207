// Property lists: nested values survive both formats; anything that is not a
// whole, valid property list gives null.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

namespace {

using namespace std::string_literals;

// Turns values into property list bytes and back, in XML and binary form, and feeds the reader
// damaged input. SampleSettings builds a nested tree that goes through CFPropertyListCreateData
// and CFPropertyListCreateWithData and is compared with the result, once per format. Nested and
// BinaryDict make input by hand, so the reader is also tried on lists the writer did not produce.
// Failure on either side is a null result, with no partial list.
template <class T>
CFRef<T> Adopt(T object) {
  return CFRef<T>::adopt(object);
}

// Takes the length from the string, so NUL bytes inside it reach the parser. Callers pass
// temporaries, so the data object must own a copy of the bytes.
CFRef<CFDataRef> DataOf(const std::string& bytes) {
  return Adopt(CFDataCreate(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size())));
}

// The settings of a job: the model dictionary nested under "QX210" and the
// printer, and one value of every kind.
CFRef<CFDictionaryRef> SampleSettings() {
  // The finished tree is settings, then "QX210", then "Office_QX210", then this dictionary of two
  // entries; the in-place edit test walks that path and counts on the two. The dots in the second
  // key are ordinary characters, not a path.
  CFRef<CFMutableDictionaryRef> model = Adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(model.get(), CFSTR("OVJobAccount"), CFSTR("True"));
  CFDictionarySetValue(model.get(), CFSTR("orvanta.printers.QX210.userName"), CFSTR("616263"));
  CFRef<CFMutableDictionaryRef> root = Adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(root.get(), CFSTR("Office_QX210"), model.get());

  int64_t negative = -40;
  // 2 to the power 40 does not fit in 32 bits, so a reader that narrows integers would fail the
  // comparison.
  int64_t large = INT64_C(1) << 40;
  // 0.75 is exact in binary, so writing it as decimal text and reading it back loses nothing.
  double real = 0.75;
  const uint8_t bytes[] = {0, 0x80, 0xFF};
  CFRef<CFNumberRef> n1 = Adopt(CFNumberCreate(kCFNumberSInt64Type, &negative));
  CFRef<CFNumberRef> n2 = Adopt(CFNumberCreate(kCFNumberSInt64Type, &large));
  CFRef<CFNumberRef> n3 = Adopt(CFNumberCreate(kCFNumberDoubleType, &real));
  CFRef<CFDataRef> data = Adopt(CFDataCreate(bytes, 3));
  // Mixes characters outside ASCII, the signs that XML must escape, and an emoji that takes two
  // UTF-16 units.
  CFRef<CFStringRef> text = Adopt(CFStringCreateWithStdString("\xE6\x97\xA5\xE6\x9C\xAC <&> \xF0\x9F\x98\x80"));
  // These are borrowed pointers: the CFRefs above must live until the array has been created and
  // holds its own references. The 7 below must follow the number of items.
  CFTypeRef items[] = {n1.get(), n2.get(), n3.get(), kCFBooleanTrue, kCFBooleanFalse, data.get(), text.get()};
  CFRef<CFArrayRef> array = Adopt(CFArrayCreate(items, 7));

  CFRef<CFMutableDictionaryRef> settings = Adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(settings.get(), CFSTR("QX210"), root.get());
  CFDictionarySetValue(settings.get(), CFSTR("values"), array.get());
  CFDictionarySetValue(settings.get(), CFSTR("empty"), CFSTR(""));
  // The move hands the reference over under the read-only type, so callers hold the tree without
  // being able to edit it by accident.
  return CFRef<CFDictionaryRef>(std::move(settings));
}

class RoundTrip : public testing::TestWithParam<CFPropertyListFormat> {};

TEST_P(RoundTrip, NestedValuesComeBackEqual) {
  CFRef<CFDictionaryRef> settings = SampleSettings();
  CFRef<CFDataRef> data = Adopt(CFPropertyListCreateData(settings.get(), GetParam()));
  ASSERT_TRUE(data);
  CFRef<CFTypeRef> back = Adopt(CFPropertyListCreateWithData(data.get(), false));
  ASSERT_TRUE(back);
  // Equality goes down through the nested containers, so one lost or altered value anywhere fails
  // it.
  EXPECT_TRUE(CFEqual(back.get(), settings.get()));
  // False asked for immutable containers, and the reader must give them although the tree that was
  // written was built from mutable ones.
  EXPECT_EQ(CFDictionaryGetMutable(static_cast<CFDictionaryRef>(back.get())), nullptr);
}

TEST_P(RoundTrip, MutableContainersCanBeChangedInPlace) {
  CFRef<CFDictionaryRef> settings = SampleSettings();
  CFRef<CFDataRef> data = Adopt(CFPropertyListCreateData(settings.get(), GetParam()));
  // True must make the containers mutable at every level checked here, not just the root: the edit
  // is made two dictionaries down, and the array is asked as well.
  CFRef<CFTypeRef> back = Adopt(CFPropertyListCreateWithData(data.get(), true));
  auto root = static_cast<CFDictionaryRef>(back.get());
  auto model = static_cast<CFDictionaryRef>(CFDictionaryGetValue(
      static_cast<CFDictionaryRef>(CFDictionaryGetValue(root, CFSTR("QX210"))), CFSTR("Office_QX210")));
  // Stops the test here if the dictionary is immutable, as the next line writes through this
  // pointer.
  ASSERT_NE(CFDictionaryGetMutable(model), nullptr);
  CFDictionarySetValue(CFDictionaryGetMutable(model), CFSTR("OVPrintMode"), CFSTR("Secure"));
  // The two entries from SampleSettings plus the new one.
  EXPECT_EQ(CFDictionaryGetCount(model), 3);
  EXPECT_NE(CFArrayGetMutable(static_cast<CFArrayRef>(CFDictionaryGetValue(root, CFSTR("values")))), nullptr);
}

// Runs the RoundTrip tests once per format. The last argument names each run, and the framework
// takes only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         testing::Values(kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0),
                         [](const testing::TestParamInfo<CFPropertyListFormat>& info) {
                           return info.param == kCFPropertyListXMLFormat_v1_0 ? "Xml" : "Binary";
                         });

TEST(CFPropertyListCreateWithData, ReadsXmlWrittenByHand) {
  // A hand-written list brings in what the writer may never produce: indentation, a document type
  // line and self-closing elements.
  CFRef<CFDataRef> data = DataOf(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>CFBundleIdentifier</key><string>jobaccount-panel</string>
  <key>Copies</key><integer>3</integer>
  <key>Scale</key><real>0.5</real>
  <key>Enabled</key><true/>
  <key>Items</key><array><string>a</string><dict/></array>
</dict>
</plist>)");
  CFRef<CFTypeRef> list = Adopt(CFPropertyListCreateWithData(data.get(), false));
  // The casts below are unchecked, so the type has to be settled first.
  ASSERT_EQ(CFGetTypeID(list.get()), CFDictionaryGetTypeID());
  auto dict = static_cast<CFDictionaryRef>(list.get());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(dict, CFSTR("CFBundleIdentifier")), CFSTR("jobaccount-panel")));
  int copies = 0;
  EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(dict, CFSTR("Copies"))), kCFNumberIntType,
                               &copies));
  EXPECT_EQ(copies, 3);
  // Compared by pointer, since a boolean read from a list must be the shared constant itself.
  EXPECT_EQ(CFDictionaryGetValue(dict, CFSTR("Enabled")), kCFBooleanTrue);
  // The empty dictionary counts as an element beside the string.
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(dict, CFSTR("Items")))), 2);
}

struct GarbageCase {
  const char* name;
  // A std::string and not a C string, because several inputs contain NUL bytes.
  std::string bytes;
};

// The test framework finds this by the argument's namespace and prints the name in failure
// messages instead of the raw bytes.
void PrintTo(const GarbageCase& c, std::ostream* os) { *os << c.name; }

// Arrays inside one another, as in Nested(2): two opening tags, then two closing tags, inside one
// plist element.
std::string Nested(int depth) {
  std::string text = "<plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) text += "<array>";
  for (int i = 0; i < depth; ++i) text += "</array>";
  return text + "</plist>";
}

// A binary list holding one dictionary of one key and its value, each an
// object given as raw bytes; the value is the string "b" unless given.
std::string BinaryDict(const std::string& keyObject, const std::string& valueObject =
                                                         "\x51"
                                                         "b") {
  std::string list = "bplist00";
  list += std::string("\xD1\x01\x02", 3);  // object 0: dictionary, key 1, value 2
  // Each offset is the length of the list just before its object is appended, so these lines must
  // not change places. With a three-byte key and the default value, the key starts at 11 (8 of
  // header plus 3 of dictionary), the value at 14 and the table at 16. An offset is stored in one
  // byte, so the objects must stay short.
  const char keyAt = static_cast<char>(list.size());
  list += keyObject;  // object 1
  const char valueAt = static_cast<char>(list.size());
  list += valueObject;  // object 2
  const char tableAt = static_cast<char>(list.size());
  // The braces make a string of exactly these three characters; the dictionary itself starts at 8,
  // right after the header.
  list += std::string{'\x08', keyAt, valueAt};
  // The closing block has a fixed layout, and its long numbers are eight bytes with the highest
  // first, hence seven zeros before a small value. A wrong count of zeros would shift every field
  // after it.
  list += std::string(6, '\0') + "\x01\x01";  // offset and reference sizes
  list += std::string(7, '\0') + "\x03";      // three objects
  list += std::string(8, '\0');               // the top object is object 0
  list += std::string(7, '\0') + tableAt;
  return list;
}

TEST(CFPropertyListCreateWithData, ReadsABinaryDictionaryWrittenByHand) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x52ac"
  // would be read as one escape. This valid list also shows that the NUL cases below fail for
  // their NUL and not for a mistake in BinaryDict.
  CFRef<CFDataRef> data =
      DataOf(BinaryDict("\x52"
                        "ac"));
  CFRef<CFTypeRef> list = Adopt(CFPropertyListCreateWithData(data.get(), false));
  ASSERT_EQ(CFGetTypeID(list.get()), CFDictionaryGetTypeID());
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(static_cast<CFDictionaryRef>(list.get()), CFSTR("ac")), CFSTR("b")));
}

class Garbage : public testing::TestWithParam<GarbageCase> {};

TEST_P(Garbage, GivesNull) {
  CFRef<CFDataRef> data = DataOf(GetParam().bytes);
  // The refusal must not depend on whether mutable containers were asked for.
  EXPECT_EQ(CFPropertyListCreateWithData(data.get(), false), nullptr);
  EXPECT_EQ(CFPropertyListCreateWithData(data.get(), true), nullptr);
}

// Inputs with a NUL need an explicit length or the s suffix, as a plain literal would end at the
// NUL and test something else. The nested XML cases place it inside an array and an inner
// dictionary, so looking only at the top level would not be enough.
INSTANTIATE_TEST_SUITE_P(Inputs, Garbage,
                         testing::ValuesIn(std::vector<GarbageCase>{
                             {"Empty", ""},
                             {"Text", "hello, printer"},
                             {"RandomBytes", std::string("\x01\xFE\x00\x7F\x80garbage\xFF", 14)},
                             {"TruncatedXml", "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>b</str"},
                             {"UnclosedDict", "<plist version=\"1.0\"><dict><key>a</key><string>b</string></plist>"},
                             {"InvalidUtf8String", "<plist version=\"1.0\"><string>\xC3\x28</string></plist>"},
                             {"BinaryMagicOnly", "bplist00"},
                             {"BinaryTruncated", std::string("bplist00\xD1\x01\x02Q", 12)},
                             {"TooDeep", Nested(300)},
                             // libplist aborts on a dictionary key holding a NUL.
                             {"BinaryKeyWithNul", BinaryDict(std::string("\x52"
                                                                         "a\0",
                                                                         3))},
                             {"BinaryUtf16KeyWithNul", BinaryDict(std::string("\x61\0\0", 3))},
                             // No string or key holds a NUL, at any depth: no
                             // property list could be written with it.
                             {"BinaryValueWithNul", BinaryDict("\x51k",
                                                               "\x52"
                                                               "a\0"s)},
                             {"BinaryUtf16ValueWithNul", BinaryDict("\x51k", "\x61\0\0"s)},
                             {"XmlStringWithNul", "<plist version=\"1.0\"><string>a\0b</string></plist>"s},
                             {"XmlNestedStringWithNul",
                              "<plist version=\"1.0\"><dict><key>k</key><array>"
                              "<string>a\0b</string></array></dict></plist>"s},
                             {"XmlNestedKeyWithNul",
                              "<plist version=\"1.0\"><dict><key>k</key><dict>"
                              "<key>a\0b</key><string>c</string></dict></dict></plist>"s},
                         }),
                         [](const testing::TestParamInfo<GarbageCase>& info) { return info.param.name; });

// Together with the TooDeep case this brackets the depth limit: 200 levels must be read and 300
// refused.
TEST(CFPropertyListCreateWithData, AcceptsDeepButBoundedNesting) {
  CFRef<CFDataRef> data = DataOf(Nested(200));
  CFRef<CFTypeRef> list = Adopt(CFPropertyListCreateWithData(data.get(), false));
  EXPECT_EQ(CFGetTypeID(list.get()), CFArrayGetTypeID());
}

TEST(CFPropertyListCreateData, RefusesValuesAPropertyListCannotHold) {
  CFRef<CFURLRef> url = Adopt(CFURLCreateWithString(CFSTR("file:///tmp/")));
  // An object of the runtime's base class, which no property list type can represent.
  CFRef<NSObject*> instance = Adopt(new NSObject());
  CFRef<CFMutableDictionaryRef> numberKey = Adopt(CFDictionaryCreateMutable());
  int one = 1;
  CFRef<CFNumberRef> number = Adopt(CFNumberCreate(kCFNumberIntType, &one));
  // The dictionary accepts a number as a key, but property list keys are strings, so the refusal
  // has to come from the writer.
  CFDictionarySetValue(numberKey.get(), number.get(), CFSTR("x"));
  CFRef<CFStringRef> withNul = Adopt(CFStringCreateWithCharacters(u"a\0b", 3));
  // 0xDC00 is the second half of a surrogate pair with no first half, so the text has no valid
  // UTF-8 form.
  const UniChar lone[] = {u'a', 0xDC00};
  CFRef<CFStringRef> loneSurrogate = Adopt(CFStringCreateWithCharacters(lone, 2));
  CFRef<CFMutableArrayRef> holder = Adopt(CFArrayCreateMutable());
  // The array itself is allowed but its element is not, so the writer must look inside containers.
  CFArrayAppendValue(holder.get(), url.get());
  // The vector only borrows these objects; the CFRefs above keep them alive through the loop. Null
  // is tried last, as a value of its own.
  for (CFTypeRef value : std::vector<CFTypeRef>{url.get(), instance.get(), numberKey.get(), withNul.get(),
                                                loneSurrogate.get(), holder.get(), nullptr}) {
    EXPECT_EQ(CFPropertyListCreateData(value, kCFPropertyListXMLFormat_v1_0), nullptr);
  }
}

TEST(CFPropertyListCreateFromFile, NullForMissingFile) {
  // A file that cannot be read and a null path end the same way, in null.
  EXPECT_EQ(CFPropertyListCreateFromFile("/nonexistent/Info.plist", false), nullptr);
  EXPECT_EQ(CFPropertyListCreateFromFile(nullptr, false), nullptr);
}

}  // namespace
