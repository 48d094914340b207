// The PPD UI option records: setup from a PPD parsed by libcups, default and
// current choice, display texts in the PPD's encodings, lookups by display
// text, and creation and deletion.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/Foundation.h"
#include "pdecore/PPDUIOption.h"

namespace {

using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// Every option here carries a case that a test below depends on, so choice order and spelling
// matter. OVPrintMode defaults to its second choice; OVJobAccount's default names none of its
// choices; OVTray lists Tray10 before Tray1, with display texts that differ only in letter case;
// OVEmpty has no choices at all. PageRegion, InputSlot and PageSize are the options for which
// setup answers false while nothing is marked.
const std::string kOptionsPPD = PPDHeader() + R"PPD(
*OpenUI *OVPrintMode/Print Mode: PickOne
*DefaultOVPrintMode: Secure
*OVPrintMode Print/Normal Print: ""
*OVPrintMode Secure/Secure Print: ""
*OVPrintMode Store/Store: ""
*CloseUI: *OVPrintMode
*OpenUI *OVJobAccount/Job Accounting: Boolean
*DefaultOVJobAccount: Sometimes
*OVJobAccount False/Off: ""
*OVJobAccount True/On: ""
*CloseUI: *OVJobAccount
*OpenUI *OVTray/Tray: PickOne
*DefaultOVTray: Tray1
*OVTray Tray10/Tray: ""
*OVTray Tray1/tray: ""
*OVTray Tray2/Other: ""
*CloseUI: *OVTray
*OpenUI *OVEmpty/Empty: PickOne
*DefaultOVEmpty: None
*CloseUI: *OVEmpty
*OpenUI *PageRegion: PickOne
*DefaultPageRegion: A4
*PageRegion Letter/Letter: ""
*PageRegion A4/A4: ""
*CloseUI: *PageRegion
*OpenUI *InputSlot/Paper Source: PickOne
*DefaultInputSlot: Auto
*InputSlot Auto/Auto: ""
*InputSlot Manual/Manual: ""
*CloseUI: *InputSlot
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize Letter/Letter: ""
*PageSize A4/A4: ""
*CloseUI: *PageSize
*ImageableArea Letter/Letter: "18 36 594 756"
*ImageableArea A4/A4: "10 20 585.28 822"
*PaperDimension Letter/Letter: "612 792"
*PaperDimension A4/A4: "595.28 841.89"
)PPD";

// Takes the keys in the record's own order, which is that of the PPD. The record must have been
// set up, because choices is indexed up to numChoices without a null check.
std::vector<std::string> ChoiceKeys(const _PPDUIOption& record) {
  std::vector<std::string> keys;
  for (int16_t i = 0; i < record.numChoices; ++i) keys.push_back(CFStringToStdString(record.choices[i].key.get()));
  return keys;
}

struct SetupCase {
  const char* name;
  const char* keyword;
  const char* mark;  // choice marked before setup, or null
  // False does not mean that the record stayed empty: PageRegion with nothing marked answers false
  // and still has indices and choices, so the test checks those in either case.
  bool result;
  int16_t defIndex;
  int16_t curIndex;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }

class SetupPPDUIOptionTest : public testing::TestWithParam<SetupCase> {
 protected:
  // A new fixture object is made for each case, so a choice marked in one case is gone before the
  // next one parses the PPD again.
  TempPPD ppd_{kOptionsPPD};
};

TEST_P(SetupPPDUIOptionTest, FillsIndicesAndChoices) {
  const SetupCase& c = GetParam();
  ASSERT_NE(ppd_.get(), nullptr);
  // Marking has to come before setup, which takes curIndex from the marks it finds at that moment.
  // Where the table marks nothing, curIndex is expected to equal defIndex.
  if (c.mark != nullptr) ppdMarkOption(ppd_.get(), c.keyword, c.mark);
  _PPDUIOption record;
  EXPECT_EQ(SetupPPDUIOption(&record, ppd_.get(), c.keyword), c.result);
  EXPECT_EQ(record.defIndex, c.defIndex);
  EXPECT_EQ(record.curIndex, c.curIndex);
  EXPECT_EQ(record.conflicted, 0);
  // What libcups parsed serves as the reference for count, keyword, keys and texts. The result is
  // used without a null check, so a keyword added to the cases must exist in kOptionsPPD.
  const ppd_option_t* option = ppdFindOption(ppd_.get(), c.keyword);
  // Stops the test on a different count, since the loop below would otherwise index past the end
  // of the option's choices.
  ASSERT_EQ(record.numChoices, option->num_choices);
  EXPECT_EQ(CFStringToStdString(record.keyword.get()), option->keyword);
  for (int16_t i = 0; i < record.numChoices; ++i) {
    // The back pointer holds the address of this very record, so choices moved to another record
    // would still point to the old one.
    EXPECT_EQ(record.choices[i].option, &record);
    EXPECT_EQ(CFStringToStdString(record.choices[i].key.get()), option->choices[i].choice);
    EXPECT_EQ(CFStringToStdString(record.choices[i].alias.get()), option->choices[i].text);
  }
}

// Indices count from 0 in PPD order. OVPrintMode has Print 0, Secure 1 and Store 2, so its default
// Secure gives 1, and marking Store gives 1 and 2. OVJobAccount's default Sometimes matches
// neither False nor True and falls back to 0, while marking True still moves curIndex to 1.
INSTANTIATE_TEST_SUITE_P(PPDUIOption, SetupPPDUIOptionTest,
                         testing::ValuesIn(std::initializer_list<SetupCase>{
                             {"DefaultIsSecondOfThreeNothingMarked", "OVPrintMode", nullptr, true, 1, 1},
                             {"MarkedChoiceIsCurrent", "OVPrintMode", "Store", true, 1, 2},
                             {"DefaultNamingNoChoiceGivesZero", "OVJobAccount", nullptr, true, 0, 0},
                             {"MarkedWithUnknownDefault", "OVJobAccount", "True", true, 0, 1},
                             // The marked keyword is compared over each choice keyword's length
                             // and the last match wins: "Tray1" leads "Tray10".
                             {"LeadingPartOfMarkedKeywordMatchesToo", "OVTray", "Tray10", true, 1, 1},
                             {"ExactMarkedKeyword", "OVTray", "Tray2", true, 1, 2},
                             {"PageRegionNothingMarked", "PageRegion", nullptr, false, 1, 1},
                             {"PageRegionMarked", "PageRegion", "Letter", true, 1, 0},
                             {"InputSlotNothingMarked", "InputSlot", nullptr, false, 0, 0},
                             {"PageSizeNothingMarked", "PageSize", nullptr, false, 1, 1},
                             {"PageSizeMarked", "PageSize", "A4", true, 1, 1},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(SetupPPDUIOptionRefusals, MissingOptionOrNoChoicesLeaveTheRecordAsItWas) {
  TempPPD ppd(kOptionsPPD);
  for (const char* keyword : {"OVNoSuchOption", "OVEmpty"}) {
    _PPDUIOption record;
    // A value that setup would not produce for these options, so finding it again proves that a
    // refused setup wrote nothing to the index.
    record.defIndex = 7;
    EXPECT_FALSE(SetupPPDUIOption(&record, ppd.get(), keyword)) << keyword;
    EXPECT_EQ(record.defIndex, 7) << keyword;
    EXPECT_FALSE(record.keyword) << keyword;
    EXPECT_FALSE(record.choices) << keyword;
  }
  _PPDUIOption record;
  // Each of the three arguments is null in turn; a null is answered with false like a missing
  // option.
  EXPECT_FALSE(SetupPPDUIOption(&record, nullptr, "OVPrintMode"));
  EXPECT_FALSE(SetupPPDUIOption(&record, ppd.get(), nullptr));
  EXPECT_FALSE(SetupPPDUIOption(nullptr, ppd.get(), "OVPrintMode"));
}

TEST(ClearPPDUIOptionTest, ReleasesStringsAndChoicesKeepsIndices) {
  TempPPD ppd(kOptionsPPD);
  _PPDUIOption record;
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "OVPrintMode"));
  // This second reference keeps the string alive after the record gives up its own, so that its
  // count can still be read.
  const auto key = CFRef<CFStringRef>::retain(record.choices[0].key.get());
  const CFIndex held = CFGetRetainCount(key.get());
  ClearPPDUIOption(&record);
  // Exactly one reference may go: the record's. A smaller drop would be a leak, a larger one would
  // leave this test's reference dangling.
  EXPECT_EQ(CFGetRetainCount(key.get()), held - 1);
  EXPECT_FALSE(record.keyword);
  EXPECT_FALSE(record.alias);
  EXPECT_FALSE(record.choices);
  // Clearing leaves the indices of OVPrintMode at 1, so an index alone does not tell that a record
  // has choices; the choices reference does.
  EXPECT_EQ(record.defIndex, 1);
  EXPECT_EQ(record.curIndex, 1);
  // A record already cleared and a null pointer are both accepted, so callers need not track
  // whether clearing was done.
  ClearPPDUIOption(&record);
  ClearPPDUIOption(nullptr);
}

// Display texts with non-ASCII letters, written in the PPD's own encoding;
// libcups hands them over in UTF-8 and the records show them as written.
struct EncodingCase {
  const char* name;
  // Must name the encoding in which the two byte strings below are written, because the PPD
  // declares it and decoding follows that declaration.
  const char* languageEncoding;
  std::string optionText;  // bytes in that encoding
  std::string choiceText;
  // Both expected texts are in UTF-8, whatever encoding the PPD uses.
  const char* expectedOption;
  const char* expectedChoice;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class DisplayTextEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(DisplayTextEncoding, AliasesReadAsWritten) {
  const EncodingCase& c = GetParam();
  // The raw bytes go between the slash and the colon, where a PPD keeps its display text. Only
  // choice One carries the text under test; the keywords stay ASCII, so they can be looked up in
  // any of the encodings.
  TempPPD ppd(PPDHeader(c.languageEncoding) + "*OpenUI *OVMode/" + c.optionText +
              ": PickOne\n*DefaultOVMode: One\n*OVMode One/" + c.choiceText +
              ": \"\"\n*OVMode Two/Two: \"\"\n*CloseUI: *OVMode\n");
  ASSERT_NE(ppd.get(), nullptr);
  _PPDUIOption record;
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "OVMode"));
  EXPECT_EQ(CFStringToStdString(record.alias.get()), c.expectedOption);
  EXPECT_EQ(CFStringToStdString(record.choices[0].alias.get()), c.expectedChoice);
  // Goes the other way as well: the decoded text must lead back to the key, so the lookup works on
  // the decoded alias and not on the PPD's bytes.
  EXPECT_EQ(CFStringToStdString(PPDUIOptionAliasToKey(&record, Str(c.expectedChoice).get())), "One");
}

INSTANTIATE_TEST_SUITE_P(
    PPDUIOption, DisplayTextEncoding,
    testing::ValuesIn(std::initializer_list<EncodingCase>{
        {"UTF8", "UTF-8", "Mode d\u2019impression", "\u00c9l\u00e8ve \u65e5\u672c", "Mode d\u2019impression",
         "\u00c9l\u00e8ve \u65e5\u672c"},
        {"ISOLatin1", "ISOLatin1", "Qualit\xe9", "\xc9l\xe8ve", "Qualit\u00e9", "\u00c9l\u00e8ve"},
        {"WindowsANSI", "WindowsANSI", "\x93Mode\x94", "Prix \x80", "\u201cMode\u201d", "Prix \u20ac"},
        {"JIS83RKSJ", "JIS83-RKSJ", "\x88\xf3\x8d\xfc", "\x93\xfa\x96\x7b", "\u5370\u5237", "\u65e5\u672c"},
    }),
    [](const auto& info) { return info.param.name; });

TEST(DisplayTextEncodingFailures, TextThatDoesNotDecodeLeavesAliasNull) {
  // Declared UTF-8 but written in ISO Latin 1: libcups passes the bytes on.
  TempPPD ppd(PPDHeader("UTF-8") +
              "*OpenUI *OVMode/Mode: PickOne\n*DefaultOVMode: One\n"
              "*OVMode One/\xc9l\xe8ve: \"\"\n*OVMode Two/Two: \"\"\n*CloseUI: *OVMode\n");
  _PPDUIOption record;
  // Setup still succeeds. In UTF-8 the byte C9 must be followed by a continuation byte, and here
  // the letter l follows, so the text cannot be decoded. Just that choice's alias is null; its key
  // and its neighbour are intact, and code that shows aliases has to allow for null.
  ASSERT_TRUE(SetupPPDUIOption(&record, ppd.get(), "OVMode"));
  EXPECT_FALSE(record.choices[0].alias);
  EXPECT_EQ(CFStringToStdString(record.choices[1].alias.get()), "Two");
  EXPECT_EQ(CFStringToStdString(record.choices[0].key.get()), "One");
}

class AliasToKey : public testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can index
  // record_.choices without checking it.
  void SetUp() override { ASSERT_TRUE(SetupPPDUIOption(&record_, ppd_.get(), "OVTray")); }

  TempPPD ppd_{kOptionsPPD};
  _PPDUIOption record_;
};

// Since the later match is returned, Tray10 at index 0 cannot be reached through its display text
// while Tray1 follows with the same one.
TEST_F(AliasToKey, IgnoresLetterCaseAndFindsTheLaterOfTwoMatches) {
  // "Tray" (Tray10) and "tray" (Tray1) match alike: the later one is found.
  for (const char* alias : {"Tray", "tray", "TRAY"})
    EXPECT_EQ(CFStringToStdString(PPDUIOptionAliasToKey(&record_, Str(alias).get())), "Tray1") << alias;
  EXPECT_EQ(CFStringToStdString(PPDUIOptionAliasToKey(&record_, CFSTR("oTHER"))), "Tray2");
}

// Whole texts are compared, unlike marked keywords in setup: "Tray 3" begins with the text "Tray"
// and still finds nothing, and an empty text does not match everything.
TEST_F(AliasToKey, UnknownTextOrNullArgumentsGiveNull) {
  EXPECT_EQ(PPDUIOptionAliasToKey(&record_, CFSTR("Tray 3")), nullptr);
  EXPECT_EQ(PPDUIOptionAliasToKey(&record_, CFSTR("")), nullptr);
  EXPECT_EQ(PPDUIOptionAliasToKey(&record_, nullptr), nullptr);
  EXPECT_EQ(PPDUIOptionAliasToKey(nullptr, CFSTR("Tray")), nullptr);
}

// Pointer equality shows that no copy is made. The caller must not release the key and may use it
// only while the record holds its choices.
TEST_F(AliasToKey, ResultIsBorrowedFromTheRecord) {
  CFStringRef key = PPDUIOptionAliasToKey(&record_, CFSTR("Other"));
  EXPECT_EQ(key, record_.choices[2].key.get());
}

class CreateOption : public testing::Test {
 protected:
  // Logged lines are kept outside the fixture, so messages of earlier tests are dropped before
  // this one counts its own.
  void SetUp() override { NSLogClearLines(); }

  TempPPD ppd_{kOptionsPPD};
};

TEST_F(CreateOption, MakesARecordOfAnOrdinaryOption) {
  _PPDUIOption* record = CreatePPDUIOption(ppd_.get(), "OVPrintMode");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(ChoiceKeys(*record), (std::vector<std::string>{"Print", "Secure", "Store"}));
  EXPECT_EQ(record->curIndex, 1);
  // A record from CreatePPDUIOption belongs to the caller and is given back here; null is accepted
  // too.
  DeletePPDUIOption(record);
  DeletePPDUIOption(nullptr);
  EXPECT_TRUE(NSLogCopyLines().empty());
}

// PageRegion exists and has choices, but setup answers false for it while nothing is marked.
// Creation goes by that answer alone, so the caller gets null just as for an option that is
// missing or empty.
TEST_F(CreateOption, LogsAndGivesNullForWhatSetupRefuses) {
  for (const char* keyword : {"PageRegion", "OVNoSuchOption", "OVEmpty"}) {
    NSLogClearLines();
    EXPECT_EQ(CreatePPDUIOption(ppd_.get(), keyword), nullptr) << keyword;
    EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"keyword:" + std::string(keyword) + " is NULL"});
  }
  NSLogClearLines();
  // A null PPD ends in the same message, because the keyword is still there to be printed.
  EXPECT_EQ(CreatePPDUIOption(nullptr, "OVPrintMode"), nullptr);
  EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"keyword:OVPrintMode is NULL"});
}

TEST_F(CreateOption, StringKeywordUpTo40Bytes) {
  _PPDUIOption* record = CreatePPDUIOptionWithCFKey(ppd_.get(), CFSTR("OVTray"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(ChoiceKeys(*record), (std::vector<std::string>{"Tray10", "Tray1", "Tray2"}));
  DeletePPDUIOption(record);

  // 40 bytes are converted and looked up (and the lookup fails, with its
  // message); 41 give null without one.
  EXPECT_EQ(CreatePPDUIOptionWithCFKey(ppd_.get(), Str(std::string(40, 'K')).get()), nullptr);
  // The single line proves that the 40-byte keyword got as far as the lookup; one refused for its
  // length would have logged nothing.
  EXPECT_EQ(NSLogCopyLines().size(), 1u);
  // Cleared so that the last check covers just the 41-byte keyword and the null one.
  NSLogClearLines();
  EXPECT_EQ(CreatePPDUIOptionWithCFKey(ppd_.get(), Str(std::string(41, 'K')).get()), nullptr);
  EXPECT_EQ(CreatePPDUIOptionWithCFKey(ppd_.get(), nullptr), nullptr);
  EXPECT_TRUE(NSLogCopyLines().empty());
}

}  // namespace
