// The trace facility, built twice: once run with QX_PDE_TRACE=1, when the
// constraint pass tells its story in the system log, and once with
// QX_PDE_TRACE=0, when it is silent (QX_EXPECT_TRACE says which).
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "pdecore/ControlData.h"
#include "pdecore/Debug.h"
#include "pdecore/UIConstraints.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::TempPPD;

constexpr bool kExpectTrace = QX_EXPECT_TRACE != 0;

// The trace lines logged so far, without their mark; other lines left out.
std::vector<std::string> TraceLines() {
  std::vector<std::string> lines;
  for (const std::string& line : NSLogCopyLines()) {
    if (line.starts_with(kPDETraceMark)) lines.push_back(line.substr(std::string(kPDETraceMark).size()));
  }
  return lines;
}

// A print mode pop-up and a duplicate-job check box under one constraint:
// Hold rules out saving duplicates. The pass runs with Hold chosen.
TEST(TraceFacility, TellsTheConstraintPassWhenAskedAndNothingOtherwise) {
  TempPPD ppd(PPDHeader() +
              "*OpenUI *OVPrintMode/Print Mode: PickOne\n*DefaultOVPrintMode: Hold\n"
              "*OVPrintMode Normal/Normal: \"\"\n*OVPrintMode Hold/Hold: \"\"\n*CloseUI: *OVPrintMode\n"
              "*OpenUI *OVDuplicateJob/Duplicate Job: Boolean\n*DefaultOVDuplicateJob: False\n"
              "*OVDuplicateJob False/Delete: \"\"\n*OVDuplicateJob True/Save: \"\"\n*CloseUI: *OVDuplicateJob\n"
              "*UIConstraints: *OVPrintMode Hold *OVDuplicateJob True\n");
  ASSERT_NE(ppd.get(), nullptr);
  ppdMarkDefaults(ppd.get());
  DialogJob job(ppd.get());
  const auto popUp = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton());
  const auto checkBox = CFRef<NSButton*>::adopt(new NSButton());
  const PDEControlDataDef defs[] = {
      {.id = 400, .control = popUp.get(), .kind = kPDEControlKindPopUp, .key = CFSTR("OVPrintMode")},
      {.id = 500, .control = checkBox.get(), .kind = kPDEControlKindCheckBox, .key = CFSTR("OVDuplicateJob")},
  };
  const SetupPPDKey keys[] = {SetupPPDKeyEntry("OVPrintMode", 400), SetupPPDKeyEntry("OVDuplicateJob", 500), {}};
  PDEControlDataTbl* table = nullptr;
  CTblCreate(&table, defs, 2, ppd.get());

  NSLogClearLines();
  EXPECT_EQ(OVDebugIsEnabled(), kExpectTrace);
  UIConstraintsPPDInitializeArgument(ppd.get(), &job.context.CstList);
  int32_t count = 0;
  const ppd_const_t* constraints =
      CreateUIConstrainstPPDListForEveryUserPaneArgument(keys, &count, &job.context.CstList);
  UpdateUIConstraintsPPDArgument(constraints, count, keys, SetupPPDKeyCount(keys), table, &job.record);
  UIConstraintsPPDInitializeArgument(nullptr, nullptr);
  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&job.context.CstList);
  UIConstraintsPPDFinalize(&job.context.CstList);
  CTblRelease(&table);

  const std::vector<std::string> expected{
      "> UIConstraintsPPDInitializeArgument()",
      "UIConstraintsPPDInitializeArgument(): iNumOfUIConstraints = 1",
      "< UIConstraintsPPDInitializeArgument()",
      "> CreateUIConstrainstPPDListForEveryUserPaneArgument()",
      "CreateUIConstrainstPPDListForEveryUserPaneArgument(): iCstLocalCounts = 1",
      "< CreateUIConstrainstPPDListForEveryUserPaneArgument()",
      "> UpdateUIConstraintsPPDArgument()",
      "> UpdateUIConstraintsPPDImplementArgument()",
      "UpdateUIConstraintsPPDImplementArgument(): iCstCount =1",
      "UpdateUIConstraintsPPDImplementArgument(): Constraints [OVPrintMode]:[Hold] vs [OVDuplicateJob]:[True]",
      "< UpdateUIConstraintsPPDImplementArgument()",
      "Base control is enable.",  // the pop-up
      "no related controls.",     // the check box, now disabled
      "< UpdateUIConstraintsPPDArgument()",
      "> UIConstraintsPPDInitializeArgument()",
      "ERROR UIConstraintsPPDInitializeArgument(): Invalid Parameter",
      "< UIConstraintsPPDInitializeArgument()",
      "> ReleaseUIConstrainstPPDListForEveryUserPaneArgument()",
      "< ReleaseUIConstrainstPPDListForEveryUserPaneArgument()",
      "> UIConstraintsPPDFinalize()",
      "< UIConstraintsPPDFinalize()",
  };
  EXPECT_EQ(TraceLines(), kExpectTrace ? expected : std::vector<std::string>{});
}

// A constraint record that libcups did not fill may use its fields to the
// last byte; the trace line shows each field within its 41 bytes. (The
// record sits at the end of its allocation, so a read past it shows under
// the address sanitizer.)
TEST(TraceFacility, ShowsFieldsThatFillTheirRecord) {
  TempPPD ppd(PPDHeader() +
              "*OpenUI *OVPrintMode/Print Mode: PickOne\n*DefaultOVPrintMode: Hold\n"
              "*OVPrintMode Normal/Normal: \"\"\n*OVPrintMode Hold/Hold: \"\"\n*CloseUI: *OVPrintMode\n");
  ASSERT_NE(ppd.get(), nullptr);
  ppdMarkDefaults(ppd.get());
  DialogJob job(ppd.get());
  auto constraint = std::make_unique<ppd_const_t>();
  std::strcpy(constraint->option1, "OVPrintMode");
  std::strcpy(constraint->choice1, "Hold");
  std::memset(constraint->option2, 'X', sizeof constraint->option2);
  std::memset(constraint->choice2, 'Y', sizeof constraint->choice2);
  UIConstraintsValueCache cache;
  int32_t cacheCount = 0;
  NSLogClearLines();
  UpdateUIConstraintsPPDImplementArgument(constraint.get(), 1, nullptr, nullptr, nullptr, &cache, &cacheCount,
                                          &job.record);
  const std::string holds = "UpdateUIConstraintsPPDImplementArgument(): Constraints [OVPrintMode]:[Hold] vs [" +
                            std::string(PPD_MAX_NAME, 'X') + "]:[" + std::string(PPD_MAX_NAME, 'Y') + "]";
  const std::vector<std::string> lines = TraceLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), holds), kExpectTrace ? 1 : 0);
}

// A line given no section has no title; a section is made only when tracing.
TEST(TraceFacility, LinesWithoutASectionAndSectionsOnlyWhenOn) {
  NSLogClearLines();
  OVDebug* trace = OVDebug::Start(reinterpret_cast<void*>(0x1), CFSTR("Operation()"));
  ASSERT_EQ(trace != nullptr, kExpectTrace);
  if (trace != nullptr) {
    EXPECT_EQ(CFStringToStdString(trace->getTitle()), "Operation()");
    EXPECT_EQ(trace->getID(), reinterpret_cast<void*>(0x1));
  }
  _DebugLog(nullptr, CFSTR("count = %d %s %@"), 3, "text", CFSTR("value"));
  _ErrorLog(trace, CFSTR("failed: %d"), -50);
  _LogEnd(trace);
  const std::vector<std::string> expected{"> Operation()", "count = 3 text value", "ERROR Operation(): failed: -50",
                                          "< Operation()"};
  EXPECT_EQ(TraceLines(), kExpectTrace ? expected : std::vector<std::string>{});
}

}  // namespace
