// The core context as the panel sets it up: model code, printer identifier
// and the PPD's page sizes.
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/Foundation.h"
#include "pdecore/CoreContext.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::TempPPD;

// Puts the core's initialize entry point through jobs with and without a printer or PPD, then
// reads the context fields it filled. The job's record leads to its context, so a test calls
// PDECoreOnInitialize on the record first and only then looks at the context or asks for the
// papers. This PPD lists Letter before A4 but names A4 as the default, so a correct default index
// is 1 and cannot be mistaken for a field left at zero.
const std::string kPagesPPD = PPDHeader() + R"PPD(
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize Letter/Letter: ""
*PageSize A4/A4: ""
*CloseUI: *PageSize
*ImageableArea Letter/Letter: "18 36 594 756"
*ImageableArea A4/A4: "10 20 585 822"
*PaperDimension Letter/Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)PPD";

TEST(CoreContext, InitializeSetsModelPrinterAndPageSizes) {
  TempPPD ppd(kPagesPPD);
  DialogJob job(ppd.get(), "Office_QX210");
  // Lines logged while the job was being built are dropped here, so the empty log at the end
  // speaks only for the initialize call and the papers lookup.
  NSLogClearLines();
  EXPECT_EQ(PDECoreOnInitialize(&job.record), 0);
  EXPECT_EQ(CFStringToStdString(job.context.ppdProductName.get()), "QX210");
  EXPECT_EQ(CFStringToStdString(job.context.printQueueName.get()), "Office_QX210");
  EXPECT_FALSE(job.context.pluginName);
  EXPECT_FALSE(job.context.title);

  // Nothing is marked: the page sizes are there all the same, current = default.
  const _PPDUIOption* papers = PDECoreGetPPDPapers(&job.record);
  // The getter hands out the address of the context's own option, not a copy. The assertion stops
  // the test before a null or foreign pointer is read below.
  ASSERT_EQ(papers, &job.context.ppdPapers);
  ASSERT_EQ(papers->numChoices, 2);
  EXPECT_EQ(papers->defIndex, 1);
  EXPECT_EQ(papers->curIndex, papers->defIndex);
  ASSERT_TRUE(papers->choices[1].paper);
  // 595 comes from the A4 PaperDimension "595 842", not from the imageable area, whose right edge
  // is 585.
  EXPECT_EQ(papers->choices[1].paper->width, 595.0);
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST(CoreContext, PrinterIdentifierIsKeptWhenTheCurrentPrinterChanges) {
  TempPPD ppd(kPagesPPD);
  DialogJob job(ppd.get(), "PrinterA");
  PDECoreOnInitialize(&job.record);
  // The switch comes after initialization, so the test passes only if the name was stored then and
  // is not looked up again.
  job.setPrinter("PrinterB");
  EXPECT_EQ(CFStringToStdString(job.context.printQueueName.get()), "PrinterA");
}

TEST(CoreContext, NoPrinterAndNoPPDLeaveThoseFieldsEmpty) {
  DialogJob job(nullptr, nullptr);
  EXPECT_EQ(PDECoreOnInitialize(&job.record), 0);
  // The product name is the same without any PPD, so it cannot have been read from one.
  EXPECT_EQ(CFStringToStdString(job.context.ppdProductName.get()), "QX210");
  EXPECT_FALSE(job.context.printQueueName);
  EXPECT_EQ(job.context.ppdPapers.numChoices, 0);
  EXPECT_FALSE(job.context.ppdPapers.choices);
}

TEST(CoreContext, PPDWithoutPageSizeLeavesPapersEmpty) {
  TempPPD ppd(PPDHeader());
  DialogJob job(ppd.get());
  PDECoreOnInitialize(&job.record);
  EXPECT_EQ(job.context.ppdPapers.numChoices, 0);
  EXPECT_TRUE(job.context.printQueueName);
}

TEST(CoreContext, NullRecordOrContextIsHarmless) {
  EXPECT_EQ(PDECoreOnInitialize(nullptr), 0);
  EXPECT_EQ(PDECoreGetPPDPapers(nullptr), nullptr);
  // A default record has no context, which is a different path from the null record above.
  PDECoreSession record;
  EXPECT_EQ(PDECoreOnInitialize(&record), 0);
  EXPECT_EQ(PDECoreGetPPDPapers(&record), nullptr);
}

// The chain of per-panel constraint tables is freed with the context when
// it was not released before (the leak shows under the sanitizers).
TEST(CoreContext, ConstraintChainStillLinkedIsFreedWithTheContext) {
  auto context = std::make_unique<PDECoreContext>();
  _UIConstraintsList& list = context->CstList;
  auto* first = new _UIConstraintsListLocalCtrl();
  auto* second = new _UIConstraintsListLocalCtrl();
  first->pSelf = first;
  first->pNext = second;
  first->pLocalConstT = std::make_unique<ppd_const_t[]>(2);
  second->pSelf = second;
  second->pPrev = first;
  // Nothing in this test deletes the two nodes: once linked here they belong to the context, whose
  // destruction has to walk the chain and also free the table held by the first node.
  list.pTopOfLocalCtrl = first;
  list.iNumOfLocalAlloc = 2;
  context.reset();
}

}  // namespace
