// Display width, normalisation and the input-type filters, on UTF-16 text.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EditInfoTestTable.h"
#include "pdecore/Constants.h"
#include "pdecore/TextValidation.h"
#include "qxtest/RunProgram.h"

namespace {

// Builds the string from UTF-16 units exactly as given, so tests can include NULs and lone
// surrogates, which well-formed UTF-8 cannot express in the latter case.
CFRef<CFStringRef> Units(const std::u16string& units) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(units.data(), static_cast<CFIndex>(units.size())));
}

// Copies by length and not up to a NUL, and the copy does not depend on the CFString staying
// alive.
std::u16string UnitsOf(CFStringRef text) {
  const icu::UnicodeString& unicode = CFStringGetUnicode(text);
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

// ------------------------------------------------------------ one code point

struct CodePointWidth {
  const char* name;
  UTF32Char codePoint;
  // In columns, 1 or 2; no row expects 0, not even those for NUL and combining marks.
  int32_t width;
};

void PrintTo(const CodePointWidth& c, std::ostream* os) { *os << c.name; }

class CodePointWidthTest : public testing::TestWithParam<CodePointWidth> {};

TEST_P(CodePointWidthTest, MatchesTheUnicode5Classes) {
  EXPECT_EQ(EastAsianWidthOfCodePoint(GetParam().codePoint), GetParam().width);
}

// Runs the same table through a string. A code point above 0xFFFF becomes two units there and must
// be joined again: 0x1F300 has to count 1, whereas two lone halves would count 1 each and give 2.
TEST_P(CodePointWidthTest, TextOfThatCodePointAloneHasItsWidth) {
  const UTF32Char cp = GetParam().codePoint;
  // The cast selects the constructor for one whole code point, which writes a surrogate pair where
  // one is needed.
  icu::UnicodeString text(static_cast<UChar32>(cp));
  CFRef<CFStringRef> string = Units(std::u16string(text.getBuffer(), static_cast<std::size_t>(text.length())));
  EXPECT_EQ(CFStringGetEastAsianWidth(string.get()), GetParam().width);
}

// Ambiguous characters count as wide, with two exceptions: everything listed up to 0xFF and the
// euro sign count 1. Characters assigned after Unicode 5.0 count 1 even where later versions make
// them wide, so 0x9FBB gives 2 and its neighbour 0x9FBC gives 1. Widths can change from one code
// point to the next, as with 0x0100 and 0x0101, so the rows cannot be summed up by block.
const CodePointWidth kCodePointWidths[] = {
    {"Nul", 0x0000, 1},
    {"LetterA", 0x0041, 1},
    {"SectionSignAmbiguousButLatin1", 0x00A7, 1},
    {"DegreeSignAmbiguousButLatin1", 0x00B0, 1},
    {"MultiplicationSignAmbiguousButLatin1", 0x00D7, 1},
    {"EAcuteLatin1", 0x00E9, 1},
    {"LastLatin1", 0x00FF, 1},
    {"AMacronAmbiguous", 0x0101, 2},
    {"DStrokeAmbiguous", 0x0111, 2},
    {"UDiaeresisGraveAmbiguous", 0x01DC, 2},
    {"LatinExtendedNeutral", 0x0100, 1},
    {"CombiningGraveAmbiguous", 0x0300, 2},
    {"CombiningAcuteAmbiguous", 0x0301, 2},
    {"CombiningLastAmbiguous", 0x036F, 2},
    {"GreekAlpha", 0x0391, 2},
    {"GreekGapUnassigned", 0x03A2, 1},
    {"GreekFinalSigmaNeutral", 0x03C2, 1},
    {"CyrillicIo", 0x0401, 2},
    {"CyrillicYa", 0x044F, 2},
    {"HangulChoseongKiyeok", 0x1100, 2},
    {"HangulChoseongFiller", 0x115F, 2},
    {"HangulJamoAddedLater", 0x115A, 1},
    {"Hyphen", 0x2010, 2},
    {"Ellipsis", 0x2026, 2},
    {"EuroSignAmbiguousButException", 0x20AC, 1},
    {"CircledDigitOne", 0x2460, 2},
    {"BoxDrawing", 0x2500, 2},
    {"WatchWideOnlyLater", 0x231A, 1},
    {"IdeographicSpace", 0x3000, 2},
    {"HiraganaA", 0x3042, 2},
    {"CombiningKanaVoicedMark", 0x3099, 2},
    {"CjkStrokesAddedLater", 0x31D0, 1},
    {"CjkExtensionA", 0x3400, 2},
    {"CjkLastIn5_0", 0x9FBB, 2},
    {"CjkFirstAddedLater", 0x9FBC, 1},
    {"HangulJamoExtendedALater", 0xA960, 1},
    {"HangulSyllableGa", 0xAC00, 2},
    {"HangulLastSyllable", 0xD7A3, 2},
    {"PrivateUse", 0xE000, 2},
    {"CompatibilityIdeograph", 0xF900, 2},
    {"VariationSelector", 0xFE00, 2},
    {"FullwidthA", 0xFF21, 2},
    {"HalfwidthIdeographicFullStop", 0xFF61, 1},
    {"HalfwidthKatakanaA", 0xFF71, 1},
    {"FullwidthWonSign", 0xFFE6, 2},
    {"ReplacementCharacter", 0xFFFD, 2},
    {"CjkExtensionB", 0x20000, 2},
    {"PlaneThreeWide", 0x30000, 2},
    {"CyclonePictographNotYetWide", 0x1F300, 1},
    {"VariationSelectorSupplement", 0xE0100, 2},
    {"SupplementaryPrivateUse", 0x10FFFD, 2},
    {"PlaneOneLetter", 0x10400, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, CodePointWidthTest, testing::ValuesIn(kCodePointWidths),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ texts

struct TextWidth {
  const char* name;
  // A u16string keeps its own length, so a NUL can stand inside. Some literals are split in two
  // because an escape takes in the digits after it: \0 directly followed by 23 would be read as
  // the single character \023.
  std::u16string units;
  int32_t width;
};

void PrintTo(const TextWidth& c, std::ostream* os) { *os << c.name; }

class TextWidthTest : public testing::TestWithParam<TextWidth> {};

// A proper pair is counted once by its code point, and a surrogate without its partner counts 1 by
// itself.
TEST_P(TextWidthTest, CountsEveryUnitOrPair) {
  CFRef<CFStringRef> text = Units(GetParam().units);
  EXPECT_EQ(CFStringGetEastAsianWidth(text.get()), GetParam().width);
}

// U+20000 counts 2 as one wide character, and U+1F300 counts 1 although it also takes two units. A
// low surrogate before a high one is no pair, so the two count 1 each. A NUL counts 1 and does not
// end the text: with the hiragana after it the sum is 3. The letter e with a separate accent makes
// 1 + 2 = 3.
const TextWidth kTextWidths[] = {
    {"Empty", u"", 0},
    {"ThreeLetters", u"abc", 3},
    {"ThreeHiragana", u"\u3042\u3044\u3046", 6},
    {"SurrogatePairWide", u"\U00020000", 2},
    {"SurrogatePairNarrow", u"\U0001F300", 1},
    {"LoneHighSurrogate", u"\xD840", 1},
    {"LoneLowSurrogate", u"\xDC00", 1},
    {"HighSurrogateAtEnd", u"a\xD840", 2},
    {"LowBeforeHigh", u"\xDC00\xD840", 2},
    {"NulDoesNotEndTheText",
     std::u16string(u"1\0"
                    u"23456789",
                    10),
     10},
    {"NulFirst",
     std::u16string(u"\0"
                    u"\u3042",
                    2),
     3},
    {"DecomposedAccent", u"e\u0301", 3},
};

INSTANTIATE_TEST_SUITE_P(Table, TextWidthTest, testing::ValuesIn(kTextWidths),
                         [](const auto& info) { return std::string(info.param.name); });

// Null counts as an empty text, so callers can measure a missing string without a check.
TEST(TextWidth, NullIsZero) { EXPECT_EQ(CFStringGetEastAsianWidth(nullptr), 0); }

// ------------------------------------------------------------ normalisation

TEST(StringConvertNormalize, ComposesIntoANewString) {
  CFRef<CFStringRef> decomposed = Units(u"e\u0301a\u030A");
  CFRef<CFStringRef> composed = stringConvertNormalize(decomposed.get());
  ASSERT_TRUE(composed);
  // The result is a string of its own, and the decomposed input must read the same afterwards.
  EXPECT_NE(composed.get(), decomposed.get());
  EXPECT_EQ(UnitsOf(composed.get()), u"\u00E9\u00E5");
  EXPECT_EQ(UnitsOf(decomposed.get()), u"e\u0301a\u030A");
  // Composing changes the width: an e with a separate accent measures 3, but both composed letters
  // lie within Latin 1 and count 1 each. Limits therefore depend on whether a text is measured
  // before or after normalising.
  EXPECT_EQ(CFStringGetEastAsianWidth(composed.get()), 2);
}

// One unit becomes two here, so neither a buffer nor a caret position may rely on normalised text
// being no longer than its source.
TEST(StringConvertNormalize, CanLengthenTheText) {
  CFRef<CFStringRef> composed = stringConvertNormalize(Units(u"\u0344").get());
  EXPECT_EQ(UnitsOf(composed.get()), u"\u0308\u0301");
}

// A null input gives a null reference, not an empty string.
TEST(StringConvertNormalize, NothingForNothing) { EXPECT_FALSE(stringConvertNormalize(nullptr)); }

// ------------------------------------------------------------ code point at an index

TEST(UCFindComposedCharAtIndex, FormsSurrogateValuesWithoutReadingPastTheText) {
  // One unit more than count, so that a read past the end would be seen.
  const UniChar units[] = {u'a', 0xD83C, 0xDF00, 0xD840, 0xDC01};
  // Starts at a value that the calls below do not return, so an index left unwritten would show.
  CFIndex next = -1;
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 4, 0, &next), u'a');
  EXPECT_EQ(next, 1);
  // 0xD83C gives 0x3C << 10 = 0xF000, 0xDF00 gives 0x300, and with 0x10000 the sum is 0x1F300. The
  // next index is 2 and not 3: it moves on by one unit even when two were joined.
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 4, 1, &next), 0x1F300u);
  EXPECT_EQ(next, 2);
  // A low surrogate is formed with what follows it, too.
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 4, 2, nullptr), ((0xDF00u & 0x3FF) << 10) + (0xD840u & 0x3FF) + 0x10000);
  // The last unit is formed with nothing, not with units[4] (which would
  // give 0x20001).
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 4, 3, &next), 0x20000u);
  // Equal to count, so a loop over the text can stop here.
  EXPECT_EQ(next, 4);
}

TEST(UCFindComposedCharAtIndex, ZeroWhenTheUnitCannotBeRead) {
  const UniChar units[] = {u'a'};
  CFIndex next = 7;
  EXPECT_EQ(UCFindComposedCharAtIndex(nullptr, 1, 0, &next), 0u);
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 1, 1, &next), 0u);
  EXPECT_EQ(UCFindComposedCharAtIndex(units, 1, -1, &next), 0u);
  // A failed call leaves the caller's index untouched; 7 is still the value set above.
  EXPECT_EQ(next, 7);
}

// ------------------------------------------------------------ key filters

struct KeyFilterCase {
  const char* name;
  // A whole code point, not a UTF-16 unit, so values beyond 0xFFFF can be put to the filters.
  UTF32Char codePoint;
  bool ascii;
  bool alphaNumeric;
  bool numeric;
};

void PrintTo(const KeyFilterCase& c, std::ostream* os) { *os << c.name; }

class KeyFilterTest : public testing::TestWithParam<KeyFilterCase> {};

// There is no expected flag for the wide type because it accepts every row.
TEST_P(KeyFilterTest, EachTypeAnswersItsTable) {
  const KeyFilterCase& c = GetParam();
  EXPECT_EQ(AsciiKeyFilter(c.codePoint), c.ascii);
  EXPECT_EQ(AlphaNumericKeyFilter(c.codePoint), c.alphaNumeric);
  EXPECT_EQ(NumericKeyFilter(c.codePoint), c.numeric);
  EXPECT_TRUE(WideCharKeyFilter(c.codePoint));
  // Through the edit text table, by key.
  EXPECT_EQ(FilterEditTextInputKey(kOVSettingsKeyUserName, c.codePoint), c.ascii);
  EXPECT_EQ(FilterEditTextInputKey(kTestKeyAlphaNumeric, c.codePoint), c.alphaNumeric);
  EXPECT_EQ(FilterEditTextInputKey(kOVSettingsKeySecureKey, c.codePoint), c.numeric);
  EXPECT_TRUE(FilterEditTextInputKey(kTestKeyWideText, c.codePoint));
}

// The rows sit on both sides of the range limits, such as 0x39 and 0x3A or 0x5A and 0x5B. ASCII
// takes the listed values from 0x20 to 0x7E except the quotation mark and the plus sign. 0x10030
// is there because its low 16 bits equal the digit 0, so a filter that cut the value short would
// let it through.
const KeyFilterCase kKeyFilterCases[] = {
    {"Nul", 0x00, false, false, false},
    {"Tab", 0x09, false, false, false},
    {"Space", 0x20, true, false, false},
    {"QuotationMark", 0x22, false, false, false},
    {"Apostrophe", 0x27, true, false, false},
    {"PlusSign", 0x2B, false, false, false},
    {"Slash", 0x2F, true, false, false},
    {"Zero", 0x30, true, true, true},
    {"Nine", 0x39, true, true, true},
    {"Colon", 0x3A, true, false, false},
    {"At", 0x40, true, false, false},
    {"UpperA", 0x41, true, true, false},
    {"UpperZ", 0x5A, true, true, false},
    {"Bracket", 0x5B, true, false, false},
    {"Backquote", 0x60, true, false, false},
    {"LowerA", 0x61, true, true, false},
    {"LowerZ", 0x7A, true, true, false},
    {"Tilde", 0x7E, true, false, false},
    {"Delete", 0x7F, false, false, false},
    {"EAcute", 0xE9, false, false, false},
    {"FullwidthDigitOne", 0xFF11, false, false, false},
    {"SurrogateValue", 0x10030, false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyFilterTest, testing::ValuesIn(kKeyFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ filtering a text

struct FilterCase {
  const char* name;
  const char* key;
  std::u16string input;
  // Accepted units keep their order; refused ones are left out without a replacement.
  std::u16string kept;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CheckUniCharStringTest : public testing::TestWithParam<FilterCase> {};

// The cast is needed because char16_t and UniChar are distinct types for the same 16-bit units.
TEST_P(CheckUniCharStringTest, KeepsTheAcceptedUnitsInOrder) {
  const FilterCase& c = GetParam();
  CFRef<CFStringRef> kept =
      CheckUniCharString(reinterpret_cast<const UniChar*>(c.input.data()), static_cast<CFIndex>(c.input.size()), c.key);
  // Even a text that loses all its units gives an empty string here, not null; null is kept for
  // missing input.
  ASSERT_TRUE(kept);
  EXPECT_EQ(UnitsOf(kept.get()), c.kept);
}

// In a restricted entry both halves of a surrogate pair go, so "a", U+20000, "b" becomes "ab" with
// no stray half between them. The wide type keeps even a lone surrogate. A key without a row in
// the edit text table sets no restriction. Literals are split after \xD840 because a hexadecimal
// escape would swallow the digit 2 that follows.
const FilterCase kFilterCases[] = {
    {"NumericDropsLetter", kOVSettingsKeySecureKey, u"12a3", u"123"},
    {"AlphaNumericKeepsAll", kTestKeyAlphaNumeric, u"12a3", u"12a3"},
    {"AsciiDropsQuoteAndPlus", kOVSettingsKeyUserName, u"a\"b+c d~", u"abc d~"},
    {"AsciiDropsTabAndAccent", kOVSettingsKeyUserName, u"a\tb\u00E9", u"ab"},
    {"NumericDropsNul", kOVSettingsKeySecureKey,
     std::u16string(u"1\0"
                    u"2",
                    3),
     u"12"},
    {"RestrictedDropsBothUnitsOfAPair", kOVSettingsKeyUserName, u"a\U00020000b", u"ab"},
    {"RestrictedDropsLoneSurrogates", kOVSettingsKeySecureKey,
     u"1\xD840"
     u"2\xDC00",
     u"12"},
    {"WideKeepsEverything", kTestKeyWideText, u"a\U0001F300\xD840\u3042", u"a\U0001F300\xD840\u3042"},
    {"EverythingDropped", kOVSettingsKeySecureKey, u"abc", u""},
    {"KeyWithoutRowKeepsEverything", "orvanta.printers.QX210.userName", u"a\"+", u"a\"+"},
};

INSTANTIATE_TEST_SUITE_P(Table, CheckUniCharStringTest, testing::ValuesIn(kFilterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the same rows: a text is accepted exactly when filtering would leave it unchanged. "12a3"
// is refused for the secure key, which keeps "123", and accepted as alphanumeric.
TEST_P(CheckUniCharStringTest, AcceptedWhenEveryUnitIsKept) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(CheckUniCharsAccepted(reinterpret_cast<const UniChar*>(c.input.data()),
                                  static_cast<CFIndex>(c.input.size()), c.key),
            c.kept == c.input);
}

// Texts long enough for the test of eight units at once, made of the
// values at the edges of every type's ranges, one refused unit anywhere.
TEST(CheckUniCharsAccepted, SameAsFilteringOnLongTexts) {
  // Several values have an accepted character as their low byte: 0x0130, 0x2030 and 0xFF30 end in
  // the digit 0, 0x0161 and 0xFF41 in a letter. A check that lost the high byte would accept them
  // wrongly.
  const UniChar edges[] = {0x1F, 0x20,   0x21,   0x22,   0x2A,   0x2B,   0x2C,   0x2F,   0x30,  0x39,
                           0x3A, 0x40,   0x41,   0x5A,   0x5B,   0x60,   0x61,   0x7A,   0x7B,  0x7E,
                           0x7F, 0x0130, 0x0161, 0x2030, 0xD800, 0xDC41, 0xFF30, 0xFF41, 0xFFFF};
  const UniChar plain[] = {u'1', u'2', u'7'};  // accepted by every type
  // The fixed seed makes a failing round come back when the same program is run again.
  std::mt19937 random(15);
  for (int round = 0; round < 4000; ++round) {
    // Between 1 and 40 copies of one accepted digit, so there are texts shorter than eight units,
    // whole multiples of eight, and texts with a remainder.
    std::vector<UniChar> units(1 + random() % 40, plain[random() % 3]);
    // Gives 0, 1 or 2. Rounds with 0 test acceptance; with 2, both may land on the same unit, and
    // some edge values are accepted by some types.
    const std::size_t refused = random() % 3;  // edges placed, at most
    for (std::size_t k = 0; k < refused; ++k) {
      units[random() % units.size()] = edges[random() % std::size(edges)];
    }
    for (const char* key : {kOVSettingsKeyUserName, kOVSettingsKeySecureKey, kTestKeyAlphaNumeric, kTestKeyWideText}) {
      const auto count = static_cast<CFIndex>(units.size());
      CFRef<CFStringRef> kept = CheckUniCharString(units.data(), count, key);
      // The filter serves as the reference: it does nothing but leave units out, so an unchanged
      // length means that all were accepted. The assertion ends the test at the first mismatch and
      // names the round and key.
      ASSERT_EQ(CheckUniCharsAccepted(units.data(), count, key), CFStringGetLength(kept.get()) == count)
          << "round " << round << " key " << key;
    }
  }
}

// A null pointer, a zero count and a negative count all give a null reference, unlike a text whose
// units were all dropped, which gives an empty string.
TEST(CheckUniCharString, NothingForMissingUnitsOrNoCount) {
  const UniChar units[] = {u'1'};
  EXPECT_FALSE(CheckUniCharString(nullptr, 1, kOVSettingsKeySecureKey));
  EXPECT_FALSE(CheckUniCharString(units, 0, kOVSettingsKeySecureKey));
  EXPECT_FALSE(CheckUniCharString(units, -1, kOVSettingsKeySecureKey));
}

// The third unit is a digit that the numeric type would accept, so its absence can only come from
// the count.
TEST(CheckUniCharString, ReadsOnlyCountUnits) {
  const UniChar units[] = {u'1', u'2', u'3'};
  CFRef<CFStringRef> kept = CheckUniCharString(units, 2, kOVSettingsKeySecureKey);
  EXPECT_EQ(UnitsOf(kept.get()), u"12");
}

// ------------------------------------------------------------ the generated table

// The committed table is what the generator makes of the Unicode 5.0 data
// file, when that file is at hand.
TEST(EastAsianWidthTable, IsTheGeneratorsOutput) {
  const std::filesystem::path source = QX_SOURCE_DIR;
  const std::filesystem::path data = source / ".." / "shared" / "data" / "EastAsianWidth-5.0.0.txt";
  // Skips instead of failing, because the Unicode data file lies outside the source directory and
  // may be absent.
  if (!std::filesystem::exists(data)) {
    GTEST_SKIP() << "no " << data;
  }
  // The process id keeps test runs going on at the same time from writing to the same file.
  const std::filesystem::path output =
      std::filesystem::temp_directory_path() / ("east-asian-width-" + std::to_string(getpid()) + ".cpp");
  const qxtest::ProgramRun run = qxtest::RunProgram(
      {"python3", (source / "tools" / "gen_east_asian_width.py").string(), data.string(), output.string()},
      {}, qxtest::Errors::kInOutput);
  // The generator's error messages are collected in the same output, so a failure shows why it
  // stopped.
  ASSERT_TRUE(run.succeeded()) << run.output;
  // Binary mode compares the files byte for byte, line ends included. A file that cannot be opened
  // reads as an empty text, with no error.
  auto read = [](const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
  };
  const std::string generated = read(output);
  std::filesystem::remove(output);
  // Needed because of that: if the output and the committed file were both unreadable, two empty
  // texts would compare equal.
  EXPECT_FALSE(generated.empty());
  // Any difference fails, so the committed table has to be produced by running the generator, not
  // edited by hand.
  EXPECT_EQ(generated, read(source / "pdecore" / "src" / "EastAsianWidthTable.cpp"));
}

}  // namespace
