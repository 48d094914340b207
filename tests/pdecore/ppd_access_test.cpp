// Borrowing the dialog's PPD from the session data, and the text encoding
// of the PPD's display strings.
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/PPDAccess.h"

namespace {

using coretest::DialogJob;
using coretest::LanguageEncodingOverride;
using coretest::PPDHeader;
using coretest::TempPPD;

// Comparing addresses shows that the caller gets the dialog's own record and not a second parse of
// the file.
TEST(PPDReference, BorrowsThePPDTheDialogOpened) {
  TempPPD ppd(PPDHeader());
  DialogJob job(ppd.get());
  ppd_file_t* borrowed = nullptr;
  EXPECT_EQ(GetPPDReference(&job.record, &borrowed), noErr);
  EXPECT_EQ(borrowed, ppd.get());
  // Ends the borrowing begun by GetPPDReference. The record stays in use after it, as the next
  // call looks it up again.
  FreePPDReference(borrowed);
  // The output argument is optional; the status alone tells whether the session has the data.
  EXPECT_EQ(GetPPDReference(&job.record, nullptr), noErr);
}

TEST(PPDReference, SessionWithoutPPDDataGivesAStatusAndNull) {
  DialogJob job(nullptr);
  // An arbitrary non-null address that must not be dereferenced. It only shows that the function
  // overwrites the argument with null when it fails.
  ppd_file_t* borrowed = reinterpret_cast<ppd_file_t*>(&job);
  EXPECT_NE(GetPPDReference(&job.record, &borrowed), noErr);
  EXPECT_EQ(borrowed, nullptr);
  // Set again, because the first call left null and the second check would otherwise prove
  // nothing.
  borrowed = reinterpret_cast<ppd_file_t*>(&job);
  EXPECT_NE(GetPPDReference(nullptr, &borrowed), noErr);
  EXPECT_EQ(borrowed, nullptr);
}

// Data that cannot hold an address gives no PPD although the status is 0.
TEST(PPDReference, DataTooShortOrOfAnotherTypeGivesNull) {
  // Three bytes are fewer than a pointer needs, so reading an address from them would run past the
  // end.
  const uint8_t bytes[] = {1, 2, 3};
  const auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(bytes, 0));
  const auto shortData = CFRef<CFDataRef>::adopt(CFDataCreate(bytes, sizeof bytes));
  // The casts give the three objects one common type, which the braced list needs to be iterated.
  for (CFTypeRef data : {static_cast<CFTypeRef>(empty.get()), static_cast<CFTypeRef>(shortData.get()),
                         static_cast<CFTypeRef>(CFSTR("not data"))}) {
    // A new job for each entry, so that the data of the round before is not in its session.
    DialogJob job(nullptr);
    PMSessionSetDataInSession(job.session(), kPMPPDReference, data);
    ppd_file_t* borrowed = reinterpret_cast<ppd_file_t*>(&job);
    // The status only reports that the session had something under the key, so callers must check
    // the pointer too before using it.
    EXPECT_EQ(GetPPDReference(&job.record, &borrowed), noErr);
    EXPECT_EQ(borrowed, nullptr);
  }
}

struct EncodingCase {
  const char* name;
  const char* languageEncoding;  // as the PPD record reports it; null for none
  CFStringEncoding encoding;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTable : public testing::TestWithParam<EncodingCase> {};

// Differences in case matter: "UTF8" gives UTF-8, while "utf8" is an unknown name and ends at Mac
// Roman like any other.
TEST_P(EncodingTable, ComparesTheNameExactly) {
  const EncodingCase& c = GetParam();
  TempPPD ppd(PPDHeader());
  ASSERT_NE(ppd.get(), nullptr);
  // Replaces what the parsed record reports, since libcups would give "UTF-8" for any declared
  // encoding and the other names could not be reached. It is declared after the PPD, so it is
  // destroyed while the record is still open.
  LanguageEncodingOverride reported(ppd.get(), c.languageEncoding);
  // Not one of the expected encodings. Mac Roman is 0, so a variable starting at 0 would pass the
  // fallback cases even if nothing were written.
  CFStringEncoding encoding = 0xFFFF;
  GetCFStringEncodingFromPPD(ppd.get(), &encoding);
  EXPECT_EQ(encoding, c.encoding);
}

// Both spellings of UTF-8 are accepted. The last four cases share the fallback: wrong case, an
// unlisted name and no name at all.
INSTANTIATE_TEST_SUITE_P(PPDAccess, EncodingTable,
                         testing::ValuesIn(std::initializer_list<EncodingCase>{
                             {"ISOLatin1", "ISOLatin1", kCFStringEncodingISOLatin1},
                             {"WindowsANSI", "WindowsANSI", kCFStringEncodingWindowsLatin1},
                             {"JIS83RKSJ", "JIS83-RKSJ", kCFStringEncodingMacJapanese},
                             {"UTF8WithHyphen", "UTF-8", kCFStringEncodingUTF8},
                             {"UTF8", "UTF8", kCFStringEncodingUTF8},
                             {"LowerCaseUTF8", "utf8", kCFStringEncodingMacRoman},
                             {"LowerCaseLatin1", "isolatin1", kCFStringEncodingMacRoman},
                             {"Other", "MacStandard", kCFStringEncodingMacRoman},
                             {"Absent", nullptr, kCFStringEncodingMacRoman},
                         }),
                         [](const auto& info) { return info.param.name; });

// What libcups itself reports for real files: "UTF-8" for every declared
// encoding (it converts the texts to UTF-8 while parsing), nothing when the
// PPD declares none.
TEST(EncodingOfParsedPPDs, FollowsWhatLibcupsReports) {
  // Even "utf8", which the exact comparison rejects, ends at UTF-8 here, because libcups has
  // replaced the name before the lookup sees it.
  for (const char* declared : {"UTF-8", "ISOLatin1", "WindowsANSI", "JIS83-RKSJ", "UTF8", "utf8"}) {
    TempPPD ppd(PPDHeader(declared));
    CFStringEncoding encoding = 0xFFFF;
    GetCFStringEncodingFromPPD(ppd.get(), &encoding);
    EXPECT_EQ(encoding, kCFStringEncodingUTF8) << declared;
  }
  TempPPD undeclared(PPDHeader(""));
  CFStringEncoding encoding = 0xFFFF;
  GetCFStringEncodingFromPPD(undeclared.get(), &encoding);
  EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
}

// A missing PPD counts as one without an encoding, and a null output argument makes the call do
// nothing visible.
TEST(EncodingOfParsedPPDs, NullPPDGivesMacRomanAndNullOutIsAllowed) {
  CFStringEncoding encoding = 0xFFFF;
  GetCFStringEncodingFromPPD(nullptr, &encoding);
  EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
  TempPPD ppd(PPDHeader());
  GetCFStringEncodingFromPPD(ppd.get(), nullptr);
}

}  // namespace

// The two marking rules side by side. libcups holds only ASCII keywords
// and choices of at most 40 bytes, and marks nothing for text it does not
// hold, so the rules agree on every text but one: a custom page size, which
// libcups marks by its "Custom.WxH" form whatever the length, reaches it
// past 40 bytes only by the ASCII rule.
struct MarkCase {
  const char* name;
  const char* keyword;
  const char* choice;
  // The expectation for PPDMarkChoiceASCII; it differs from markedByUTF8 in one case, the custom
  // size past 40 bytes.
  bool markedByASCII;
  bool markedByUTF8;
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }

class MarkingRules : public testing::TestWithParam<MarkCase> {};

// Runs both rules on one PPD, one after the other, and looks at the marks through libcups rather
// than at a result of the rules, which give none here.
TEST_P(MarkingRules, MarkAsTheirConversionAllows) {
  const MarkCase& c = GetParam();
  TempPPD ppd(PPDHeader() +
              "*OpenUI *OVPrintMode/Print Mode: PickOne\n*DefaultOVPrintMode: Print\n"
              "*OVPrintMode Print/Print: \"\"\n*OVPrintMode Hold/Hold: \"\"\n*CloseUI: *OVPrintMode\n"
              "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n*PageSize Letter/Letter: \"\"\n"
              "*CloseUI: *PageSize\n*DefaultImageableArea: Letter\n*ImageableArea Letter: \"0 0 612 792\"\n"
              "*DefaultPaperDimension: Letter\n*PaperDimension Letter: \"612 792\"\n*MaxMediaWidth: \"612\"\n"
              "*MaxMediaHeight: \"1008\"\n*HWMargins: 0 0 0 0\n*CustomPageSize True: \"pop pop pop pop pop\"\n"
              "*ParamCustomPageSize Width: 1 points 216 612\n*ParamCustomPageSize Height: 2 points 360 1008\n"
              "*ParamCustomPageSize WidthOffset: 3 points 0 0\n*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
              "*ParamCustomPageSize Orientation: 5 int 0 0\n");
  ASSERT_NE(ppd.get(), nullptr);
  const auto keyword = coretest::Str(c.keyword);
  const auto choice = coretest::Str(c.choice);
  // libcups keeps one choice named "Custom" for all custom sizes, so "Custom.300x500" has to be
  // looked up under that name. A different marked choice, such as the default, counts as not
  // marked.
  const auto marked = [&] {
    const ppd_choice_t* found = ppdFindMarkedChoice(ppd.get(), c.keyword);
    const std::string wanted = std::string(c.choice).starts_with("Custom.") ? "Custom" : c.choice;
    return found != nullptr && wanted == found->choice;
  };
  PPDMarkChoiceASCII(ppd.get(), keyword.get(), choice.get());
  EXPECT_EQ(marked(), c.markedByASCII) << "ASCII rule";
  // Puts the marks back to the PPD's defaults. Without it the "Hold" marked by the ASCII rule
  // would still be there, and the UTF-8 check would pass even if that rule did nothing.
  ppdMarkDefaults(ppd.get());
  PPDMarkChoiceUTF8(ppd.get(), keyword.get(), choice.get());
  EXPECT_EQ(marked(), c.markedByUTF8) << "UTF-8 rule";
}

// The long custom size has 41 bytes, one more than the limit, and still means 300 x 500, so only
// its length separates the rules. "Gar\xC3\xA7on" has a two-byte UTF-8 character and names no
// choice of the PPD, so neither rule marks anything.
INSTANTIATE_TEST_SUITE_P(PPDAccess, MarkingRules,
                         testing::ValuesIn(std::initializer_list<MarkCase>{
                             {"Choice", "OVPrintMode", "Hold", true, true},
                             {"KeywordInOtherCase", "ovprintmode", "Hold", true, true},
                             {"UnknownChoice", "OVPrintMode", "Proof", false, false},
                             {"NonAsciiChoice", "OVPrintMode", "Gar\xC3\xA7on", false, false},
                             {"EmptyChoice", "OVPrintMode", "", false, false},
                             {"CustomSize", "PageSize", "Custom.300x500", true, true},
                             {"CustomSizePast40Bytes", "PageSize", "Custom.300.00000000000x500.00000000000000", true,
                              false},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST(MarkingRules, NullPPDOrTextMarksNothing) {
  TempPPD ppd(PPDHeader() +
              "*OpenUI *OVJobAccount/Job Accounting: Boolean\n*DefaultOVJobAccount: False\n"
              "*OVJobAccount False/Off: \"\"\n*OVJobAccount True/On: \"\"\n*CloseUI: *OVJobAccount\n");
  // Both rules have the same signature, so one loop can call them through a pointer.
  for (auto mark : {&PPDMarkChoiceASCII, &PPDMarkChoiceUTF8}) {
    mark(nullptr, CFSTR("OVJobAccount"), CFSTR("True"));
    // The keyword exists here and only the choice is missing; the next call turns this around.
    // Neither may fall back to marking "True".
    mark(ppd.get(), CFSTR("OVJobAccount"), nullptr);
    mark(ppd.get(), nullptr, CFSTR("True"));
    EXPECT_FALSE(ppdIsMarked(ppd.get(), "OVJobAccount", "True"));
  }
}
