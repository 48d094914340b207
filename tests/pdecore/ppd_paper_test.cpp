// Paper blocks of the "PageSize" choices and the exact-size paper match.
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/PPDUIOption.h"

namespace {

using coretest::PPDHeader;
using coretest::TempPPD;

// A4 is 595.28 x 841.89 points: neither is a float exactly, so a match
// depends on rounding the rectangle the way the PPD's sizes are rounded.
const std::string kPagesPPD = PPDHeader() + R"PPD(
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize Letter/Letter: ""
*PageSize A4/A4: ""
*PageSize Twin/Twin: ""
*CloseUI: *PageSize
*ImageableArea Letter/Letter: "18 36 594 756"
*ImageableArea A4/A4: "10 20 585.28 822"
*ImageableArea Twin/Twin: "0 0 612 792"
*PaperDimension Letter/Letter: "612 792"
*PaperDimension A4/A4: "595.28 841.89"
*PaperDimension Twin/Twin: "612 792"
)PPD";

struct PaperCase {
  const char* name;
  // PMRect lists top, left, bottom, right, so {0, 0, 792, 612} is 792 high and 612 wide.
  PMRect rect;
  const char* key;  // null: no match
};

void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }

// Each case runs against a fresh record built from the same PPD, with A4 as the marked choice.
class PaperMatch : public testing::TestWithParam<PaperCase> {
 protected:
  void SetUp() override {
    ASSERT_NE(ppd_.get(), nullptr);
    // The mark has to come before the setup: SetupPPDUIOption returns false when no choice is
    // marked, and the assertion below would stop the test.
    ppdMarkOption(ppd_.get(), "PageSize", "A4");
    ASSERT_TRUE(SetupPPDUIOption(&record_, ppd_.get(), "PageSize"));
  }

  // Declared before the record, so the PPD is still open when the record built from it is
  // destroyed.
  TempPPD ppd_{kPagesPPD};
  _PPDUIOption record_;
};

TEST_P(PaperMatch, FindsTheFirstPageSizeOfTheSameSize) {
  const PaperCase& c = GetParam();
  // Stays as it is when nothing matches, so callers cannot take a non-null key as a sign of
  // success and have to use the returned bool.
  CFStringRef key = CFSTR("untouched");
  const bool found = PPDPaperSizeFindAdjustedPMRect(&record_, &c.rect, &key);
  EXPECT_EQ(found, c.key != nullptr);
  EXPECT_EQ(CFStringToStdString(key), c.key != nullptr ? c.key : "untouched");
}

// Only the distances between the edges count: 756 - (-36) = 792 and 594 - (-18) = 612 give Letter,
// and so do swapped corners. There is no tolerance, as 612.01 fails, and no rotation, as 612 high
// by 792 wide fails although the reverse is Letter.
INSTANTIATE_TEST_SUITE_P(PPDPaper, PaperMatch,
                         testing::ValuesIn(std::initializer_list<PaperCase>{
                             {"Letter", {0, 0, 792, 612}, "Letter"},
                             {"A4NeedsSinglePrecisionRounding", {0, 0, 841.89, 595.28}, "A4"},
                             {"CornersSwapped", {792, 612, 0, 0}, "Letter"},
                             {"OffsetOrigin", {-36, -18, 756, 594}, "Letter"},
                             {"FirstOfTwoEqualSizes", {10, 10, 802, 622}, "Letter"},
                             {"WidthOffByAHundredth", {0, 0, 792, 612.01}, nullptr},
                             {"Landscape", {0, 0, 612, 792}, nullptr},
                             {"Empty", {0, 0, 0, 0}, nullptr},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(PaperMatch, ChoicesCarryTheirSizeAndImageableArea) {
  ASSERT_EQ(record_.numChoices, 3);
  // Index 1 is A4, since the choices keep the order of the PPD. The pointer is borrowed from the
  // record.
  const PPDChoicePaper* a4 = record_.choices[1].paper.get();
  ASSERT_NE(a4, nullptr);
  // libcups holds sizes as floats, and 595.28f widened to double is not equal to the double
  // 595.28, so the expected value takes the same path. Whole numbers such as 10 and 20 are exact
  // and need no cast.
  EXPECT_EQ(a4->width, static_cast<double>(595.28f));
  EXPECT_EQ(a4->length, static_cast<double>(841.89f));
  EXPECT_EQ(a4->left, 10.0);
  EXPECT_EQ(a4->bottom, 20.0);
  EXPECT_EQ(a4->right, static_cast<double>(585.28f));
  EXPECT_EQ(a4->top, 822.0);
}

// Without a place for the key the function still answers whether a size matches; a null record or
// rectangle simply counts as no match.
TEST_F(PaperMatch, KeyOutArgumentIsOptionalAndNullArgumentsFail) {
  const PMRect letter{0, 0, 792, 612};
  EXPECT_TRUE(PPDPaperSizeFindAdjustedPMRect(&record_, &letter, nullptr));
  EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(&record_, nullptr, nullptr));
  EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(nullptr, &letter, nullptr));
}

// A record without paper blocks, which SetupPPDPageSize does not give any,
// and in which no rectangle matches.
void ExpectNoPaperBlocks(_PPDUIOption& record, ppd_file_t* ppd) {
  for (int16_t i = 0; i < record.numChoices; ++i) EXPECT_FALSE(record.choices[i].paper) << i;
  // A refused setup is reported as false, and the Letter rectangle that would match a filled
  // record must still find nothing afterwards.
  EXPECT_FALSE(SetupPPDPageSize(&record, ppd));
  const PMRect letter{0, 0, 792, 612};
  EXPECT_FALSE(PPDPaperSizeFindAdjustedPMRect(&record, &letter, nullptr));
}

// PageRegion has the same three choices as PageSize, so it is the keyword of the option, not its
// choices, that keeps the blocks away.
TEST(PaperBlocks, OnlyThePageSizeOptionHasThem) {
  TempPPD ppd(kPagesPPD + R"PPD(
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion Letter/Letter: ""
*PageRegion A4/A4: ""
*PageRegion Twin/Twin: ""
*CloseUI: *PageRegion
)PPD");
  ppdMarkOption(ppd.get(), "PageRegion", "A4");
  _PPDUIOption region;
  ASSERT_TRUE(SetupPPDUIOption(&region, ppd.get(), "PageRegion"));
  ExpectNoPaperBlocks(region, ppd.get());
}

// A false result does not mean an empty record: only the mark is missing. The current index then
// takes the default's, and the choices and their paper blocks are filled.
TEST(PaperBlocks, PageSizeRecordIsFilledEvenWithoutAMarkedChoice) {
  TempPPD ppd(kPagesPPD);
  _PPDUIOption record;
  EXPECT_FALSE(SetupPPDUIOption(&record, ppd.get(), "PageSize"));
  EXPECT_EQ(record.curIndex, record.defIndex);
  ASSERT_TRUE(record.choices[0].paper);
  EXPECT_EQ(record.choices[0].paper->width, 612.0);
}

TEST(PaperBlocks, MoreSizesThanChoicesGiveNoBlocks) {
  // A PaperDimension without its PageSize choice adds a size of its own.
  TempPPD ppd(kPagesPPD + "*PaperDimension Legal/Legal: \"612 1008\"\n");
  // Checks the premise: four sizes against three choices. With unequal counts no choice gets a
  // block, not even the three whose size is known.
  ASSERT_EQ(ppd.get()->num_sizes, 4);
  ppdMarkOption(ppd.get(), "PageSize", "A4");
  _PPDUIOption record;
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "PageSize"));
  ExpectNoPaperBlocks(record, ppd.get());
}

// Page sizes declared before the PageSize option come first in libcups'
// list: each choice still gets its own size, not the one at its position.
TEST(PaperBlocks, SizesListedInAnotherOrderGoToTheirOwnChoices) {
  TempPPD ppd(PPDHeader() + R"PPD(
*ImageableArea A4/A4: "10 20 585.28 822"
*PaperDimension A4/A4: "595.28 841.89"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize Letter/Letter: ""
*PageSize A4/A4: ""
*CloseUI: *PageSize
*ImageableArea Letter/Letter: "18 36 594 756"
*PaperDimension Letter/Letter: "612 792"
)PPD");
  // Confirms that libcups lists A4 first while the first choice is Letter; if the two orders
  // agreed, the test would show nothing.
  ASSERT_STREQ(ppd.get()->sizes[0].name, "A4");
  ppdMarkOption(ppd.get(), "PageSize", "A4");
  _PPDUIOption record;
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "PageSize"));
  ASSERT_TRUE(record.choices[0].paper);
  // Going by position would give the first choice the A4 width, 595.28, instead of Letter's 612.
  EXPECT_EQ(record.choices[0].paper->width, 612.0);
  CFStringRef key = nullptr;
  const PMRect a4{0, 0, 841.89, 595.28};
  ASSERT_TRUE(PPDPaperSizeFindAdjustedPMRect(&record, &a4, &key));
  EXPECT_EQ(CFStringToStdString(key), "A4");
}

// The two steps compare differently: the setup looks at the spelling the caller asked for,
// SetupPPDPageSize at the keyword in the record, which comes from the PPD.
TEST(PaperBlocks, KeywordComparedIgnoringCase) {
  TempPPD ppd(kPagesPPD);
  ppdMarkOption(ppd.get(), "PageSize", "A4");
  _PPDUIOption record;
  // Looked up under another spelling, the record is not given blocks at
  // setup, but SetupPPDPageSize accepts its "PageSize" keyword.
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "pagesize"));
  EXPECT_FALSE(record.choices[0].paper);
  // The second step fills the same record in place, so a caller that used another spelling can
  // still add the blocks afterwards.
  EXPECT_TRUE(SetupPPDPageSize(&record, ppd.get()));
  EXPECT_TRUE(record.choices[0].paper);
}

}  // namespace
