// Page format geometry and the papers of a printer.
#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;

// Checks what a page format reports about its paper, and what papers and printers report about
// themselves. The fixture's job starts with a Letter page format in portrait and a printer that
// lists Letter and A4. PaperRect reads the unadjusted rectangle afresh on each call, so a test can
// change the orientation or the paper and compare the result before and after.
class PageFormatTest : public testing::Test {
 protected:
  PMRect PaperRect() {
    PMRect rect{};
    EXPECT_EQ(PMGetUnadjustedPaperRect(job_.format.get(), &rect), noErr);
    return rect;
  }

  Job job_;
};

TEST_F(PageFormatTest, UnadjustedPaperRectIsThePaperFromThePrintableOrigin) {
  const PMRect rect = PaperRect();
  // The origin is the top left corner of the printable area, so the paper's own top and left edges
  // are negative. With a top margin of 18, for example, top would be -18 and bottom 792 - 18 =
  // 774, still 792 apart.
  EXPECT_DOUBLE_EQ(rect.top, -Job::kLetterMargins.top);
  EXPECT_DOUBLE_EQ(rect.left, -Job::kLetterMargins.left);
  EXPECT_DOUBLE_EQ(rect.bottom, 792 - Job::kLetterMargins.top);
  EXPECT_DOUBLE_EQ(rect.right, 612 - Job::kLetterMargins.left);
  EXPECT_DOUBLE_EQ(rect.right - rect.left, 612);
  EXPECT_DOUBLE_EQ(rect.bottom - rect.top, 792);
}

TEST_F(PageFormatTest, OrientationDoesNotTurnTheUnadjustedRect) {
  // PMSetOrientation refuses 0, so it is no real orientation, and reading portrait below shows
  // that the call wrote its result.
  PMOrientation orientation = 0;
  ASSERT_EQ(PMGetOrientation(job_.format.get(), &orientation), noErr);
  EXPECT_EQ(orientation, kPMPortrait);
  const PMRect portrait = PaperRect();

  ASSERT_EQ(PMSetOrientation(job_.format.get(), kPMLandscape), noErr);
  ASSERT_EQ(PMGetOrientation(job_.format.get(), &orientation), noErr);
  EXPECT_EQ(orientation, kPMLandscape);
  const PMRect landscape = PaperRect();
  // Width is compared with width and height with height: in landscape the rectangle stays 612 by
  // 792 and is not swapped to 792 by 612.
  EXPECT_DOUBLE_EQ(landscape.right - landscape.left, portrait.right - portrait.left);
  EXPECT_DOUBLE_EQ(landscape.bottom - landscape.top, portrait.bottom - portrait.top);
}

TEST_F(PageFormatTest, RefusedOrientationKeepsTheCurrentOne) {
  // A value other than the initial portrait is set first; otherwise a refusal that reset the
  // orientation would look the same as one that kept it.
  ASSERT_EQ(PMSetOrientation(job_.format.get(), kPMReversePortrait), noErr);
  ASSERT_EQ(PMSetOrientation(job_.format.get(), -1), kPMValueOutOfRange);
  PMOrientation orientation = 0;
  ASSERT_EQ(PMGetOrientation(job_.format.get(), &orientation), noErr);
  EXPECT_EQ(orientation, kPMReversePortrait);
}

TEST_F(PageFormatTest, NewPaperChangesTheRect) {
  ASSERT_EQ(PMPageFormatSetPaper(job_.format.get(), job_.a4.get()), noErr);
  PMPaper paper = nullptr;
  ASSERT_EQ(PMGetPageFormatPaper(job_.format.get(), &paper), noErr);
  EXPECT_EQ(paper, job_.a4.get());
  const PMRect rect = PaperRect();
  // Differences between opposite edges cancel the margin offset, so the A4 size can be checked
  // without knowing the margins of that paper.
  EXPECT_DOUBLE_EQ(rect.right - rect.left, 595);
  EXPECT_DOUBLE_EQ(rect.bottom - rect.top, 842);
}

TEST_F(PageFormatTest, PaperReportsWhatItWasMadeWith) {
  CFStringRef id = nullptr;
  double width = 0;
  double height = 0;
  PMPaperMargins margins{};
  ASSERT_EQ(PMPaperGetID(job_.letter.get(), &id), noErr);
  ASSERT_EQ(PMPaperGetWidth(job_.letter.get(), &width), noErr);
  ASSERT_EQ(PMPaperGetHeight(job_.letter.get(), &height), noErr);
  ASSERT_EQ(PMPaperGetMargins(job_.letter.get(), &margins), noErr);
  EXPECT_TRUE(CFEqual(id, CFSTR("Letter")));
  EXPECT_DOUBLE_EQ(width, 612);
  EXPECT_DOUBLE_EQ(height, 792);
  EXPECT_DOUBLE_EQ(margins.top, Job::kLetterMargins.top);
  EXPECT_DOUBLE_EQ(margins.left, Job::kLetterMargins.left);
  EXPECT_DOUBLE_EQ(margins.bottom, Job::kLetterMargins.bottom);
  EXPECT_DOUBLE_EQ(margins.right, Job::kLetterMargins.right);
}

TEST_F(PageFormatTest, LocalizedNameIsTheDisplayNameOwnedByTheCaller) {
  // The second round asks again after the first name was released, so a call that handed out the
  // paper's own string without a reference for the caller could show up.
  for (int i = 0; i < 2; ++i) {
    CFStringRef name = nullptr;
    ASSERT_EQ(PMPaperCreateLocalizedName(job_.letter.get(), job_.printer.get(), &name), noErr);
    EXPECT_EQ(CFStringToStdString(name), "US Letter");
    // The caller owns what a Create call returns and has to release it.
    CFRelease(name);
  }
}

TEST_F(PageFormatTest, PrinterListsItsPapersInTheOrderMade) {
  EXPECT_TRUE(CFEqual(PMPrinterGetID(job_.printer.get()), CFSTR("qx210_office")));
  EXPECT_TRUE(CFEqual(PMPrinterGetName(job_.printer.get()), CFSTR("QX210 Office")));
  EXPECT_EQ(PMPrinterGetID(nullptr), nullptr);

  CFArrayRef papers = nullptr;
  ASSERT_EQ(PMPrinterGetPaperList(job_.printer.get(), &papers), noErr);
  ASSERT_EQ(CFArrayGetCount(papers), 2);
  // The list holds the very same paper objects, so handles are compared and not contents. The
  // array itself is borrowed from the printer and is not released.
  EXPECT_EQ(CFArrayGetValueAtIndex(papers, 0), job_.letter.get());
  EXPECT_EQ(CFArrayGetValueAtIndex(papers, 1), job_.a4.get());
}

TEST_F(PageFormatTest, PageFormatKeepsItsPaperAlive) {
  PMPaper paper = job_.letter.get();
  // The count taken here includes the reference held by the page format. job_.letter holds
  // another, so the bare pointer stays valid after the format is gone.
  const CFIndex before = CFGetRetainCount(paper);
  job_.format.reset();
  // Exactly one less: the format held one reference to its paper and gave it back when destroyed.
  EXPECT_EQ(CFGetRetainCount(paper), before - 1);
}

}  // namespace
