// Strings: encodings, fixed buffers, normalisation, comparison, formatting.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

namespace {

using StringRef = CFRef<CFStringRef>;

// Covers strings from bytes to text and back: decoding, encoding into fixed buffers, editing,
// normalising, comparing, searching and formatting. Most groups are tables: a struct describes one
// case, a parameterised test runs it, and the case's name becomes part of the test's name. Adopt
// takes over the reference of a newly created string, Utf8 makes one from UTF-8, and Bytes encodes
// one so that tests can compare raw bytes. Lengths and ranges count UTF-16 units, not bytes or
// whole characters, and the expected numbers rest on that.
StringRef Adopt(CFStringRef string) { return StringRef::adopt(string); }

StringRef Utf8(std::string_view text) { return Adopt(CFStringCreateWithStdString(text)); }

std::string Bytes(CFStringRef string, CFStringEncoding encoding) {
  // The largest size the text could need in this encoding, plus one byte for the terminator, so a
  // failure cannot come from lack of room.
  CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), encoding) + 1;
  std::string buffer(static_cast<size_t>(size), '\0');
  if (!CFStringGetCString(string, buffer.data(), size, encoding)) {
    // A marker instead of an empty string, so that a failed conversion cannot pass for the result
    // of encoding empty text.
    return "<failed>";
  }
  // Going through c_str() cuts off the unused zeros at the end of the buffer. It would also cut
  // text at an embedded NUL, so such strings cannot be compared this way.
  return buffer.c_str();
}

// ------------------------------------------------------------ encodings

struct EncodingCase {
  // Becomes part of the test's name, so it must be unique within the table and hold only letters,
  // digits and underscores.
  const char* name;
  CFStringEncoding encoding;
  std::string bytes;
  std::string utf8;  // the same text as UTF-8
};

// Failure messages then show the case's name instead of a dump of its fields.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingRoundTrip : public testing::TestWithParam<EncodingCase> {};

// Checks both directions: the text against its UTF-8 form, then the re-encoded bytes against the
// original ones. Two errors that cancel out on the way back would still be caught by the first
// comparison.
TEST_P(EncodingRoundTrip, DecodesAndEncodesBack) {
  const EncodingCase& c = GetParam();
  StringRef decoded = Adopt(CFStringCreateWithCString(c.bytes.c_str(), c.encoding));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(CFStringToStdString(decoded.get()), c.utf8);
  EXPECT_EQ(Bytes(decoded.get(), c.encoding), c.bytes);
}

// The same text has different bytes in different encodings: the accented e is E9 in Latin-1 and 8E
// in Mac Roman, and C3 A9 in UTF-8 for both. Mixing up two tables therefore shows at once.
INSTANTIATE_TEST_SUITE_P(Encodings, EncodingRoundTrip,
                         testing::ValuesIn(std::vector<EncodingCase>{
                             {"Utf8", kCFStringEncodingUTF8, "gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x98\x80",
                              "gr\xC3\xBC\xC3\x9F \xE6\x97\xA5 \xF0\x9F\x98\x80"},
                             {"Ascii", kCFStringEncodingASCII, "Plain text 123", "Plain text 123"},
                             {"Latin1", kCFStringEncodingISOLatin1, "caf\xE9 \xA7", "caf\xC3\xA9 \xC2\xA7"},
                             {"WindowsLatin1", kCFStringEncodingWindowsLatin1, "\x80 5 \x93q\x94",
                              "\xE2\x82\xAC 5 \xE2\x80\x9Cq\xE2\x80\x9D"},
                             {"MacRoman", kCFStringEncodingMacRoman, "caf\x8E \xA5", "caf\xC3\xA9 \xE2\x80\xA2"},
                             {"ShiftJIS", kCFStringEncodingMacJapanese, "\x93\xFA\x96\x7B\x8C\xEA \xB1",
                              "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xEF\xBD\xB1"},
                             {"Empty", kCFStringEncodingUTF8, "", ""},
                         }),
                         [](const testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

struct InvalidBytesCase {
  const char* name;
  CFStringEncoding encoding;
  std::string bytes;
};

void PrintTo(const InvalidBytesCase& c, std::ostream* os) { *os << c.name; }

class InvalidBytes : public testing::TestWithParam<InvalidBytesCase> {};

// One bad sequence makes the whole string null; no replacement character is put in its place.
TEST_P(InvalidBytes, AreRefusedNotSubstituted) {
  const InvalidBytesCase& c = GetParam();
  // The length is passed on its own, so a sequence cut off at the end really is the last thing the
  // decoder sees, with no terminator after it.
  EXPECT_EQ(CFStringCreateWithBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                    static_cast<CFIndex>(c.bytes.size()), c.encoding),
            nullptr);
}

// Some UTF-8 cases are well formed bit by bit and still forbidden: C0 AF spells the slash, 2F, in
// two bytes instead of one, and F4 90 80 80 works out to 110000 hex, one past the last code point.
// An unknown encoding is refused even for plain letters.
INSTANTIATE_TEST_SUITE_P(Encodings, InvalidBytes,
                         testing::ValuesIn(std::vector<InvalidBytesCase>{
                             {"Utf8LoneContinuation", kCFStringEncodingUTF8,
                              "a\x80"
                              "b"},
                             {"Utf8BadSecondByte", kCFStringEncodingUTF8, "\xC3\x28"},
                             {"Utf8Overlong", kCFStringEncodingUTF8, "\xC0\xAF"},
                             {"Utf8EncodedSurrogate", kCFStringEncodingUTF8, "\xED\xA0\x80"},
                             {"Utf8Truncated", kCFStringEncodingUTF8, "\xE6\x97"},
                             {"Utf8BeyondUnicode", kCFStringEncodingUTF8, "\xF4\x90\x80\x80"},
                             {"AsciiHighByte", kCFStringEncodingASCII, "caf\xE9"},
                             {"WindowsLatin1Undefined", kCFStringEncodingWindowsLatin1, "a\x81"},
                             {"ShiftJISTruncatedLead", kCFStringEncodingMacJapanese, "ab\x93"},
                             {"ShiftJISUndefinedLead", kCFStringEncodingMacJapanese, "\xFD\x40"},
                             {"UnknownEncoding", 0x7777, "abc"},
                         }),
                         [](const testing::TestParamInfo<InvalidBytesCase>& info) { return info.param.name; });

struct UnencodableCase {
  const char* name;
  // UTF-16 units, because the table includes a lone surrogate, which valid UTF-8 cannot express.
  std::u16string text;
  CFStringEncoding encoding;
};

void PrintTo(const UnencodableCase& c, std::ostream* os) { *os << c.name; }

class Unencodable : public testing::TestWithParam<UnencodableCase> {};

TEST_P(Unencodable, GetCStringFails) {
  const UnencodableCase& c = GetParam();
  StringRef string = Adopt(CFStringCreateWithCharacters(c.text.data(), static_cast<CFIndex>(c.text.size())));
  // Far more room than any case needs, so a false result can only come from the encoding.
  char buffer[64];
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, sizeof buffer, c.encoding));
}

// These are the reverse of the decoding refusals: U+0081 cannot be written in Windows Latin 1,
// just as byte 81 cannot be read from it.
INSTANTIATE_TEST_SUITE_P(Encodings, Unencodable,
                         testing::ValuesIn(std::vector<UnencodableCase>{
                             {"AccentToAscii", u"caf\u00E9", kCFStringEncodingASCII},
                             {"EuroToLatin1", u"5 \u20AC", kCFStringEncodingISOLatin1},
                             {"C1ControlToWindowsLatin1", u"a\u0081", kCFStringEncodingWindowsLatin1},
                             {"KanjiToMacRoman", u"\u65E5", kCFStringEncodingMacRoman},
                             {"HangulToShiftJIS", u"\uD55C", kCFStringEncodingMacJapanese},
                             {"LoneSurrogateToUtf8", std::u16string(u"a") + char16_t(0xD800), kCFStringEncodingUTF8},
                         }),
                         [](const testing::TestParamInfo<UnencodableCase>& info) { return info.param.name; });

TEST(CFStringGetCString, NeedsRoomForTheTerminator) {
  StringRef string = Utf8("caf\xC3\xA9");  // 5 bytes in UTF-8
  char buffer[8];
  // The five bytes of text would fit exactly, but the terminator makes six, so 5 fails and 6
  // works.
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, 5, kCFStringEncodingUTF8));
  EXPECT_TRUE(CFStringGetCString(string.get(), buffer, 6, kCFStringEncodingUTF8));
  EXPECT_STREQ(buffer, "caf\xC3\xA9");
  // With size zero there is no room even for the terminator.
  EXPECT_FALSE(CFStringGetCString(string.get(), buffer, 0, kCFStringEncodingUTF8));
  EXPECT_FALSE(CFStringGetCString(nullptr, buffer, sizeof buffer, kCFStringEncodingUTF8));
}

TEST(CFStringCreateWithBytes, KeepsEmbeddedNul) {
  const uint8_t bytes[] = {'a', 0, 'b'};
  StringRef string = Adopt(CFStringCreateWithBytes(bytes, 3, kCFStringEncodingASCII));
  // The NUL is an ordinary character here: the given length decides where the text ends.
  EXPECT_EQ(CFStringGetLength(string.get()), 3);
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 1), 0);
}

// ------------------------------------------------------------ units and mutation

TEST(CFStringUnits, CountUtf16AndReadRanges) {
  // The literal is split before the b, which would otherwise be taken as another digit of the hex
  // escape.
  StringRef string = Utf8(
      "a\xF0\x9F\x98\x80"
      "b");  // a, U+1F600 (two units), b
  ASSERT_EQ(CFStringGetLength(string.get()), 4);
  // U+1F600 less 10000 hex is F600. Its upper ten bits, 3D, added to D800 give D83D; its lower
  // ten, 200, added to DC00 give DE00.
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 1), 0xD83D);
  // Index 4 equals the length, and reading there gives 0. A real NUL character reads the same, so
  // only the length tells the two apart.
  EXPECT_EQ(CFStringGetCharacterAtIndex(string.get(), 4), 0);
  UniChar units[2] = {};
  // A range may begin in the middle of a pair: this one copies the second half of the emoji and
  // the b.
  CFStringGetCharacters(string.get(), CFRangeMake(2, 2), units);
  EXPECT_EQ(units[0], 0xDE00);
  EXPECT_EQ(units[1], u'b');
  // Must hold before the next line reads through the pointer.
  ASSERT_NE(CFStringGetCharactersPtr(string.get()), nullptr);
  EXPECT_EQ(CFStringGetCharactersPtr(string.get())[3], u'b');
  StringRef sub = Adopt(CFStringCreateWithSubstring(string.get(), CFRangeMake(1, 2)));
  EXPECT_EQ(CFStringToStdString(sub.get()), "\xF0\x9F\x98\x80");
  // Three plus two passes the length of four, so the result is null and not a shortened string.
  EXPECT_EQ(CFStringCreateWithSubstring(string.get(), CFRangeMake(3, 2)), nullptr);
}

TEST(CFStringMutation, EditsOnlyMutableStrings) {
  CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(CFSTR("held")));
  CFStringAppend(text.get(), CFSTR(" job"));
  // Traced: "held", "held job", "a held job", and after the first delete "held job" again.
  CFStringInsert(text.get(), 0, CFSTR("a "));
  CFStringDelete(text.get(), CFRangeMake(0, 2));
  // Position 7 is inside the eight units but the range ends at 12. It is dropped whole and not
  // clipped, which would have removed the final b.
  CFStringDelete(text.get(), CFRangeMake(7, 5));  // outside: ignored
  EXPECT_EQ(CFStringToStdString(text.get()), "held job");
  CFStringReplaceAll(text.get(), CFSTR("new"));
  EXPECT_EQ(CFStringToStdString(text.get()), "new");

  StringRef fixed = Utf8("fixed");
  // The cast gets round the compiler only; the string must still refuse at run time.
  CFStringAppend(const_cast<CFMutableStringRef>(fixed.get()), CFSTR("!"));
  EXPECT_EQ(CFStringToStdString(fixed.get()), "fixed");
  EXPECT_EQ(CFStringGetMutable(fixed.get()), nullptr);
  EXPECT_EQ(CFStringGetMutable(text.get()), text.get());
}

struct NormalizeCase {
  const char* name;
  // Input and expected text are UTF-16, so composed and decomposed forms that look the same on
  // screen stay distinct.
  std::u16string input;
  CFStringNormalizationForm form;
  std::u16string expected;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.name; }

class Normalize : public testing::TestWithParam<NormalizeCase> {};

TEST_P(Normalize, BringsTextToTheForm) {
  const NormalizeCase& c = GetParam();
  // Normalising works in place, so the input is appended to an empty mutable string first.
  CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable());
  StringRef input = Adopt(CFStringCreateWithCharacters(c.input.data(), static_cast<CFIndex>(c.input.size())));
  CFStringAppend(text.get(), input.get());
  CFStringNormalize(text.get(), c.form);
  // A reference into the string, valid only while text lives. Comparing its units shows which form
  // was produced.
  const icu::UnicodeString& result = CFStringGetUnicode(text.get());
  EXPECT_EQ(std::u16string(result.getBuffer(), static_cast<size_t>(result.length())), c.expected);
}

// Forms C and D only join or split equivalent sequences, so the fi ligature survives C; KC and KD
// also replace compatibility characters, turning it into the letters f and i.
INSTANTIATE_TEST_SUITE_P(Forms, Normalize,
                         testing::ValuesIn(std::vector<NormalizeCase>{
                             {"ComposesAccent", u"e\u0301t\u00E9", kCFStringNormalizationFormC, u"\u00E9t\u00E9"},
                             {"ComposesHangul", u"\u1100\u1161", kCFStringNormalizationFormC, u"\uAC00"},
                             {"KeepsCompatibilityCharacters", u"\uFB01", kCFStringNormalizationFormC, u"\uFB01"},
                             {"ComposesHalfwidthVoicedKana", u"\u304B\u3099", kCFStringNormalizationFormC, u"\u304C"},
                             {"DecomposesAccent", u"\u00E9", kCFStringNormalizationFormD, u"e\u0301"},
                             {"CompatibilityLigature", u"\uFB01", kCFStringNormalizationFormKC, u"fi"},
                             {"CompatibilityFullwidth", u"\uFF21", kCFStringNormalizationFormKD, u"A"},
                         }),
                         [](const testing::TestParamInfo<NormalizeCase>& info) { return info.param.name; });

TEST(CFStringNormalize, LeavesImmutableStringsAlone) {
  StringRef fixed = Adopt(CFStringCreateWithCharacters(u"e\u0301", 2));
  CFStringNormalize(const_cast<CFMutableStringRef>(fixed.get()), kCFStringNormalizationFormC);
  // Composing would join the e and its accent into one unit, so a length of 2 shows that nothing
  // was done.
  EXPECT_EQ(CFStringGetLength(fixed.get()), 2);
}

// ------------------------------------------------------------ comparison

struct CompareCase {
  const char* name;
  // Either side may be null, which stands for a null string and not for an empty one.
  const char* a;
  const char* b;
  CFStringCompareFlags flags;
  CFComparisonResult expected;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class Compare : public testing::TestWithParam<CompareCase> {};

TEST_P(Compare, OrdersStrings) {
  const CompareCase& c = GetParam();
  // A string_view must not be built from a null pointer, so null cases use an empty reference,
  // whose get() passes null on to the comparison.
  StringRef a = c.a != nullptr ? Utf8(c.a) : StringRef();
  StringRef b = c.b != nullptr ? Utf8(c.b) : StringRef();
  EXPECT_EQ(CFStringCompare(a.get(), b.get(), c.flags), c.expected);
}

// By code unit "PageSize" comes before "pagesize", since capital P is 50 hex and small p is 70.
// Ignoring case uses full folding, where the sharp s becomes two letters and matches SS. "apple"
// against "Banana" shows that order is still worked out after folding: by raw units the capital B
// would come first.
INSTANTIATE_TEST_SUITE_P(
    Strings, Compare,
    testing::ValuesIn(std::vector<CompareCase>{
        {"ExactEqual", "PageSize", "PageSize", 0, kCFCompareEqualTo},
        {"ExactSeesCase", "PageSize", "pagesize", 0, kCFCompareLessThan},
        {"IgnoringCase", "PageSize", "pagesize", kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"FullFoldingSharpS",
         "stra\xC3\x9F"
         "e",
         "STRASSE", kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"FoldingGreek", "\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1", kCFCompareCaseInsensitive, kCFCompareEqualTo},
        {"IgnoringCaseStillOrders", "apple", "Banana", kCFCompareCaseInsensitive, kCFCompareLessThan},
        {"PrefixSortsFirst", "Page", "PageSize", 0, kCFCompareLessThan},
        {"NullFirst", nullptr, "a", 0, kCFCompareLessThan},
        {"BothNull", nullptr, nullptr, 0, kCFCompareEqualTo},
    }),
    [](const testing::TestParamInfo<CompareCase>& info) { return info.param.name; });

TEST(CFStringFind, FindsFirstLastAnchored) {
  // Positions to count by: "ab" at 0, "AB" at 3, "ab" at 6, with hyphens at 2 and 5.
  StringRef text = Utf8("ab-AB-ab");
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("ab"), 0).location, 0);
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("ab"), kCFCompareBackwards).location, 6);
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("AB"), 0).location, 3);
  // Anchored allows a match only at the start, so the occurrences further on do not count, with or
  // without case.
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("-ab"), kCFCompareAnchored).location, kCFNotFound);
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("-AB"), kCFCompareAnchored | kCFCompareCaseInsensitive).location,
            kCFNotFound);
  // With Backwards added the anchor moves to the end: eight units less three gives 5.
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("-ab"), kCFCompareAnchored | kCFCompareBackwards).location, 5);
  // Matches "b-A" across the first hyphen.
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("b-a"), kCFCompareCaseInsensitive).location, 1);
  EXPECT_EQ(CFStringFind(text.get(), CFSTR("longer than the text"), 0).location, kCFNotFound);
  EXPECT_TRUE(CFStringHasPrefix(text.get(), CFSTR("ab-")));
  EXPECT_FALSE(CFStringHasPrefix(text.get(), CFSTR("AB")));
  EXPECT_TRUE(CFStringHasSuffix(text.get(), CFSTR("-ab")));
}

TEST(CFSTR, IsInternedAndImmortal) {
  CFStringRef a = CFSTR("kPMPPDReference");
  // Equal literals give the same object, so comparing pointers is enough here.
  EXPECT_EQ(a, CFSTR("kPMPPDReference"));
  CFIndex count = CFGetRetainCount(a);
  // Nothing was retained, so an ordinary string would lose references it still needs; this one
  // keeps its count.
  CFRelease(a);
  CFRelease(a);
  EXPECT_EQ(CFGetRetainCount(a), count);
  EXPECT_EQ(CFStringToStdString(a), "kPMPPDReference");
  // A string made at run time must equal the literal and hash like it, or literals could not serve
  // as keys for such strings.
  StringRef made = Utf8("kPMPPDReference");
  EXPECT_TRUE(CFEqual(a, made.get()));
  EXPECT_EQ(CFHash(a), CFHash(made.get()));
}

// ------------------------------------------------------------ formatting

class Widget : public NSObject {
 public:
  // The caller receives a reference of its own, so the literal is retained and not adopted.
  // Formatting with %@ takes its text from here.
  CFRef<CFStringRef> description() const override { return CFRef<CFStringRef>::retain(CFSTR("<widget>")); }
};

struct FormatCase {
  const char* name;
  // A callable, because the arguments differ in number and type from case to case and cannot be
  // kept in a table. It runs inside the test and returns a string that the caller must release.
  std::function<CFStringRef()> format;
  const char* expected;  // null: the format gives no string
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, ProducesText) {
  const FormatCase& c = GetParam();
  // Adopted before the check, so the string is released whichever branch follows.
  StringRef text = Adopt(c.format());
  if (c.expected == nullptr) {
    EXPECT_FALSE(text);
  } else {
    ASSERT_TRUE(text);
    EXPECT_EQ(CFStringToStdString(text.get()), c.expected);
  }
}

// Some less obvious outcomes: 2.25 with one decimal is an exact tie and goes to the even digit,
// 2.2. In "%*d" the 3 is the width and 1 the value. An unknown conversion is copied as it stands
// and uses up no argument, so the %d after %k still receives 1. Invalid UTF-8 passed to %s leaves
// no string at all, while a null pointer prints as "(null)".
INSTANTIATE_TEST_SUITE_P(
    Strings, Format,
    testing::ValuesIn(std::vector<FormatCase>{
        {"ObjectString", [] { return CFStringCreateWithFormat(CFSTR("[%@]"), CFSTR("h\xC3\xA9")); }, "[h\xC3\xA9]"},
        {"ObjectNull", [] { return CFStringCreateWithFormat(CFSTR("%@"), static_cast<CFTypeRef>(nullptr)); }, "(null)"},
        {"ObjectNumber",
         [] {
           // The number is released when the lambda returns, so the formatted string must already
           // contain its text by then.
           int value = 42;
           CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberIntType, &value));
           return CFStringCreateWithFormat(CFSTR("%@/%@"), number.get(), kCFBooleanTrue);
         },
         "42/true"},
        {"ObjectNSObject",
         [] {
           // The widget's only reference is held here and ends with the lambda, so its description
           // must be read during the call.
           CFRef<Widget*> widget = CFRef<Widget*>::adopt(new Widget());
           return CFStringCreateWithFormat(CFSTR("%@"), widget.get());
         },
         "<widget>"},
        {"ObjectPadded", [] { return CFStringCreateWithFormat(CFSTR("%5@|%-4@|"), CFSTR("ab"), CFSTR("c")); },
         "   ab|c   |"},
        {"CString", [] { return CFStringCreateWithFormat(CFSTR("keyword:%s is NULL"), "OVPrintMode"); },
         "keyword:OVPrintMode is NULL"},
        {"CStringUtf8", [] { return CFStringCreateWithFormat(CFSTR("%s"), "\xE6\x97\xA5"); }, "\xE6\x97\xA5"},
        {"CStringNull", [] { return CFStringCreateWithFormat(CFSTR("%s"), static_cast<const char*>(nullptr)); },
         "(null)"},
        {"CStringPrecision", [] { return CFStringCreateWithFormat(CFSTR("%.3s"), "abcdef"); }, "abc"},
        {"CStringInvalidUtf8", [] { return CFStringCreateWithFormat(CFSTR("%s"), "\xC3"); }, nullptr},
        {"Integers",
         [] {
           // Arguments are read by the size that the conversion names, so the suffixes matter: %ld
           // needs -6L and %lld needs 7LL. 255 gives ff or FF, and 8 in octal is 10.
           return CFStringCreateWithFormat(CFSTR("%d %i %u %ld %lld %x %X %o"), -3, 4, 5u, -6L, 7LL, 255u, 255u, 8u);
         },
         "-3 4 5 -6 7 ff FF 10"},
        {"ShortAndSize",
         [] { return CFStringCreateWithFormat(CFSTR("%hd %zu"), static_cast<short>(-2), static_cast<size_t>(9)); },
         "-2 9"},
        {"WidthAndFlags", [] { return CFStringCreateWithFormat(CFSTR("[%04d][%-3d][%+d]"), 7, 1, 5); },
         "[0007][1  ][+5]"},
        {"StarWidth", [] { return CFStringCreateWithFormat(CFSTR("[%*d][%.*f]"), 3, 1, 2, 3.14159); }, "[  1][3.14]"},
        {"Reals", [] { return CFStringCreateWithFormat(CFSTR("%.1f %g %e"), 2.25, 0.5, 100.0); },
         "2.2 0.5 1.000000e+02"},
        {"Characters", [] { return CFStringCreateWithFormat(CFSTR("%c%C"), 'x', 0x65E5); }, "x\xE6\x97\xA5"},
        {"UnicharString", [] { return CFStringCreateWithFormat(CFSTR("%S"), u"\u00E9t\u00E9"); }, "\xC3\xA9t\xC3\xA9"},
        {"Percent", [] { return CFStringCreateWithFormat(CFSTR("100%%")); }, "100%"},
        {"UnknownConversionKept", [] { return CFStringCreateWithFormat(CFSTR("a%kb %d"), 1); }, "a%kb 1"},
        {"TrailingPercentKept", [] { return CFStringCreateWithFormat(CFSTR("50%")); }, "50%"},
        {"NonAsciiFormat", [] { return CFStringCreateWithFormat(CFSTR("\xE2\x86\x92%d\xE2\x86\x90"), 1); },
         "\xE2\x86\x92"
         "1\xE2\x86\x90"},
        {"NullFormat", [] { return CFStringCreateWithFormat(nullptr); }, nullptr},
    }),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
