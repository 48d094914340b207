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

TEST(PPDReference, BorrowsThePPDTheDialogOpened) {
  TempPPD ppd(PPDHeader());
  DialogJob job(ppd.get());
  ppd_file_t* borrowed = nullptr;
  EXPECT_EQ(GetPPDReference(&job.record, &borrowed), noErr);
  EXPECT_EQ(borrowed, ppd.get());
  FreePPDReference(borrowed);
  EXPECT_EQ(GetPPDReference(&job.record, nullptr), noErr);
}

TEST(PPDReference, SessionWithoutPPDDataGivesAStatusAndNull) {
  DialogJob job(nullptr);
  ppd_file_t* borrowed = reinterpret_cast<ppd_file_t*>(&job);
  EXPECT_NE(GetPPDReference(&job.record, &borrowed), noErr);
  EXPECT_EQ(borrowed, nullptr);
  borrowed = reinterpret_cast<ppd_file_t*>(&job);
  EXPECT_NE(GetPPDReference(nullptr, &borrowed), noErr);
  EXPECT_EQ(borrowed, nullptr);
}

// Data that cannot hold an address gives no PPD although the status is 0.
TEST(PPDReference, DataTooShortOrOfAnotherTypeGivesNull) {
  const uint8_t bytes[] = {1, 2, 3};
  const auto empty = CFRef<CFDataRef>::adopt(CFDataCreate(bytes, 0));
  const auto shortData = CFRef<CFDataRef>::adopt(CFDataCreate(bytes, sizeof bytes));
  for (CFTypeRef data : {static_cast<CFTypeRef>(empty.get()), static_cast<CFTypeRef>(shortData.get()),
                         static_cast<CFTypeRef>(CFSTR("not data"))}) {
    DialogJob job(nullptr);
    PMSessionSetDataInSession(job.session(), kPMPPDReference, data);
    ppd_file_t* borrowed = reinterpret_cast<ppd_file_t*>(&job);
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

TEST_P(EncodingTable, ComparesTheNameExactly) {
  const EncodingCase& c = GetParam();
  TempPPD ppd(PPDHeader());
  ASSERT_NE(ppd.get(), nullptr);
  LanguageEncodingOverride reported(ppd.get(), c.languageEncoding);
  CFStringEncoding encoding = 0xFFFF;
  GetCFStringEncodingFromPPD(ppd.get(), &encoding);
  EXPECT_EQ(encoding, c.encoding);
}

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

TEST(EncodingOfParsedPPDs, NullPPDGivesMacRomanAndNullOutIsAllowed) {
  CFStringEncoding encoding = 0xFFFF;
  GetCFStringEncodingFromPPD(nullptr, &encoding);
  EXPECT_EQ(encoding, kCFStringEncodingMacRoman);
  TempPPD ppd(PPDHeader());
  GetCFStringEncodingFromPPD(ppd.get(), nullptr);
}

}  // namespace
