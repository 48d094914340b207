// The PPD the dialog opened with libcups: reachable through the session's
// "kPMPPDReference" data, and the source of the printer's papers.
#include <cstring>

#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;
using platformtest::OpenPPD;
using platformtest::PaperAt;
using platformtest::PPDFile;

// A new printer given the papers of ppd.
CFRef<PMPrinter> PrinterWithPapersOf(ppd_file_t* ppd) {
  // The checks in this helper are EXPECT because a fatal ASSERT can only be used in a function
  // that returns void.
  PMPrinter made = nullptr;
  EXPECT_EQ(PMPrinterCreate(CFSTR("q"), CFSTR("Q"), &made), noErr);
  auto printer = Adopt(made);
  EXPECT_EQ(PMPrinterAddPapersFromPPD(printer.get(), ppd), noErr);
  return printer;
}

CFArrayRef Papers(PMPrinter printer) {
  CFArrayRef papers = nullptr;
  // The list belongs to the printer and is not released by the caller, so the printer must outlive
  // each use of the result.
  EXPECT_EQ(PMPrinterGetPaperList(printer, &papers), noErr);
  return papers;
}

// Each test gets a job and a freshly opened PPD. The session data carries only the address of the
// PPD, so ppd_ keeps ownership and has to stay open while a test reads through that address.
class PPDReferenceTest : public testing::Test {
 protected:
  // The PPD is opened here and not in a constructor because a fatal failure in SetUp makes the
  // test body be skipped, so tests can use ppd_ without checking it.
  void SetUp() override {
    ppd_ = OpenPPD(platformtest::kPPD);
    ASSERT_NE(ppd_, nullptr);
  }

  // The PPD as a reader of the session data takes it.
  ppd_file_t* PPDFromSession(OSStatus* status) {
    CFTypeRef data = nullptr;
    *status = PMSessionGetDataFromSession(job_.session.get(), kPMPPDReference, &data);
    // The order matters: data is null when the lookup fails, the type must be known before the
    // cast to CFDataRef, and the length must cover a whole pointer before the copy below.
    if (*status != noErr || CFGetTypeID(data) != CFDataGetTypeID() ||
        CFDataGetLength(static_cast<CFDataRef>(data)) < static_cast<CFIndex>(sizeof(ppd_file_t*))) {
      return nullptr;
    }
    ppd_file_t* ppd = nullptr;
    // The bytes are the pointer value itself, not the text of the PPD. memcpy reads it without
    // assuming that the buffer is aligned for a pointer.
    std::memcpy(&ppd, CFDataGetBytePtr(static_cast<CFDataRef>(data)), sizeof ppd);
    return ppd;
  }

  Job job_;
  PPDFile ppd_;
};

TEST_F(PPDReferenceTest, SessionDataHoldsTheOpenPPD) {
  ASSERT_EQ(PMSessionSetPPDReference(job_.session.get(), ppd_.get()), noErr);
  OSStatus status = -1;
  ppd_file_t* ppd = PPDFromSession(&status);
  EXPECT_EQ(status, noErr);
  // Fatal, because the lines below read through this pointer.
  ASSERT_EQ(ppd, ppd_.get());
  const ppd_option_t* option = ppdFindOption(ppd, "OVJobAccount");
  ASSERT_NE(option, nullptr);
  EXPECT_STREQ(option->defchoice, "False");
}

TEST_F(PPDReferenceTest, KeyIsTheDialogsName) {
  ASSERT_EQ(PMSessionSetPPDReference(job_.session.get(), ppd_.get()), noErr);
  CFTypeRef data = nullptr;
  // The key is spelled out here instead of using the constant, so a changed constant would fail
  // this lookup.
  EXPECT_EQ(PMSessionGetDataFromSession(job_.session.get(), CFSTR("kPMPPDReference"), &data), noErr);
  EXPECT_EQ(CFStringToStdString(kPMPPDReference), "kPMPPDReference");
}

TEST_F(PPDReferenceTest, SessionWithoutPPDDataGivesAStatusAndNoPPD) {
  OSStatus status = noErr;
  EXPECT_EQ(PPDFromSession(&status), nullptr);
  EXPECT_EQ(status, kPMKeyNotFound);
}

TEST_F(PPDReferenceTest, PapersCarryThePageSizeChoiceTexts) {
  ASSERT_EQ(PMPrinterAddPapersFromPPD(job_.printer.get(), ppd_.get()), noErr);
  CFArrayRef papers = Papers(job_.printer.get());
  const ppd_option_t* pageSize = ppdFindOption(ppd_.get(), "PageSize");
  ASSERT_NE(pageSize, nullptr);
  // libcups lists the custom size as a third choice, which has no paper.
  ASSERT_EQ(pageSize->num_choices, 3);
  EXPECT_STREQ(pageSize->choices[2].choice, "Custom");

  // The job's own two papers come first; then one per fixed PPD size.
  ASSERT_EQ(CFArrayGetCount(papers), 2 + 2);
  // Paper 2 + i belongs to choice i: index 2 to choice 0 and index 3 to choice 1. The choice
  // keyword becomes the ID and its text the localized name.
  for (int i = 0; i < 2; ++i) {
    PMPaper paper = PaperAt(papers, 2 + i);
    CFStringRef id = nullptr;
    ASSERT_EQ(PMPaperGetID(paper, &id), noErr);
    EXPECT_EQ(CFStringToStdString(id), pageSize->choices[i].choice);
    CFStringRef name = nullptr;
    ASSERT_EQ(PMPaperCreateLocalizedName(paper, job_.printer.get(), &name), noErr);
    EXPECT_EQ(CFStringToStdString(Adopt(name).get()), pageSize->choices[i].text);
  }
}

TEST_F(PPDReferenceTest, PaperHasThePPDSizeAndImageableMargins) {
  // A new printer has no papers of its own, so the count is 2 and index 1 is the second size of
  // the PPD.
  auto printer = PrinterWithPapersOf(ppd_.get());
  CFArrayRef papers = Papers(printer.get());
  ASSERT_EQ(CFArrayGetCount(papers), 2);
  PMPaper a4 = PaperAt(papers, 1);

  CFStringRef name = nullptr;
  ASSERT_EQ(PMPaperCreateLocalizedName(a4, printer.get(), &name), noErr);
  // The letter é is the single byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8.
  EXPECT_EQ(CFStringToStdString(Adopt(name).get()), "A4 \xC3\xA9t\xC3\xA9");  // from Latin-1
  double width = 0;
  double height = 0;
  PMPaperMargins margins{};
  ASSERT_EQ(PMPaperGetWidth(a4, &width), noErr);
  ASSERT_EQ(PMPaperGetHeight(a4, &height), noErr);
  ASSERT_EQ(PMPaperGetMargins(a4, &margins), noErr);
  EXPECT_DOUBLE_EQ(width, 595);
  EXPECT_DOUBLE_EQ(height, 842);
  // ImageableArea "12 24 583 830": left, bottom, right, top edges.
  EXPECT_DOUBLE_EQ(margins.left, 12);
  EXPECT_DOUBLE_EQ(margins.bottom, 24);
  // ImageableArea gives edges measured from the lower left corner, so the right and top margins
  // are what remains of the paper: 595 - 583 = 12 and 842 - 830 = 12.
  EXPECT_DOUBLE_EQ(margins.right, 595 - 583);
  EXPECT_DOUBLE_EQ(margins.top, 842 - 830);
}

TEST(PPDPapersTest, PPDWithoutPageSizesAddsNothing) {
  PPDFile ppd = OpenPPD(
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"X.PPD\"\n*Manufacturer: \"X\"\n*Product: \"(X)\"\n"
      "*ModelName: \"X\"\n*ShortNickName: \"X\"\n*NickName: \"X\"\n*PSVersion: \"(3010.000) 0\"\n");
  // Shows that the text was accepted as a PPD, so the count of 0 comes from its lack of page sizes
  // and not from a failed open.
  ASSERT_NE(ppd, nullptr);
  // The temporary printer lives to the end of the full expression, which keeps the borrowed list
  // valid while it is counted. The helper also expects noErr, so having no sizes is not an error.
  EXPECT_EQ(CFArrayGetCount(Papers(PrinterWithPapersOf(ppd.get()).get())), 0);
}

}  // namespace
