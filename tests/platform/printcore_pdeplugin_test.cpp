// The print dialog extension protocols' names, which plug-ins and the
// dialog must agree on byte for byte.
#include <gtest/gtest.h>

#include "platform/PrintCore/PDEPlugIn.h"

namespace {

TEST(PDEPlugInNames, AreThePrintDialogsOwn) {
  EXPECT_EQ(CFStringToStdString(kPDEPrintDialogType), "BDB091F4-E57F-11D3-B5CC-0050E4603277");
  EXPECT_EQ(CFStringToStdString(kPDESummaryDisplayOrder), "Summary Display Order");
}

}  // namespace
