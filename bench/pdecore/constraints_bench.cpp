// One constraint pass of a panel against libcups' own conflict check over
// the same constraints: a PPD with 8192 UI constraints, every one of them on
// an option of the panel, marked as a dialog would have it.
//
//   BM_ConstraintPass/8192  mEnableALL, then UpdateUIConstraintsPPDArgument
//   BM_PPDConflicts/8192    ppdConflicts on the same marked PPD (baseline)
//
// ppdConflicts reads constraints differently (it is a yardstick for cost,
// not for behaviour).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/AppKit.h"
#include "platform/PrintCore.h"
#include "pdecore/ControlData.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"
#include "pdecore/TicketStore.h"
#include "pdecore/UIConstraints.h"
#include "qxtest/CoreJob.h"
#include "qxtest/PPD.h"

namespace {

constexpr int kOtherOptions = 32;
const char* const kOtherChoices[] = {"A", "B", "C", "D"};
const char* const kModes[] = {"Normal", "Secure", "Hold", "Proof"};
const char* const kBooleans[] = {"False", "True"};

std::string Header() {
  return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
         "*LanguageEncoding: UTF-8\n*PCFileName: \"QX210.PPD\"\n*Manufacturer: \"Orvanta\"\n*Product: \"(QX210)\"\n"
         "*ModelName: \"Orvanta QX210\"\n*ShortNickName: \"Orvanta QX210\"\n*NickName: \"Orvanta QX210\"\n";
}

std::string PickOne(const std::string& keyword, const char* const* choices, int count) {
  std::string text = "*OpenUI *" + keyword + "/" + keyword + ": PickOne\n*Default" + keyword + ": " + choices[0] + "\n";
  for (int i = 0; i < count; ++i) text += "*" + keyword + " " + choices[i] + "/" + choices[i] + ": \"\"\n";
  return text + "*CloseUI: *" + keyword + "\n";
}

// The panel's print mode and duplicate-job options, 32 options of other
// panels, and constraints between them: each has one of the panel's options
// on one side, and about one in eight holds for the marked choices. They
// rule out print modes and duplicate-job choices other than the job's own,
// so a pass disables items but moves no control: a move marks the PPD, and
// libcups' ppdMarkOption runs a whole ppdConflicts of its own each time.
std::string BenchPPD(int constraints) {
  std::string text = Header() + PickOne("OVPrintMode", kModes, 4) + PickOne("OVDuplicateJob", kBooleans, 2);
  for (int i = 0; i < kOtherOptions; ++i) text += PickOne("Other" + std::to_string(i), kOtherChoices, 4);
  for (int i = 0; i < constraints; ++i) {
    const std::string other = "*Other" + std::to_string(i % kOtherOptions) + " " + kOtherChoices[(i / 7) % 4];
    const std::string panel =
        (i % 3 == 0) ? std::string("*OVDuplicateJob True") : std::string("*OVPrintMode ") + kModes[1 + (i / 11) % 3];
    text += "*UIConstraints: " + (i % 2 == 0 ? other + " " + panel : panel + " " + other) + "\n";
  }
  return text;
}

// The PPD, marked as a dialog would have it.
qxtest::PPDPointer OpenPPD(const std::string& text) {
  qxtest::PPDPointer ppd = qxtest::OpenPPD(text);
  if (ppd) {
    ppdMarkDefaults(ppd.get());
    for (int i = 0; i < kOtherOptions; i += 2) ppdMarkOption(ppd.get(), ("Other" + std::to_string(i)).c_str(), "B");
  }
  return ppd;
}

const int32_t kLabelIDs[] = {450};
const RelatedControls kPrintModeRelated{1, kLabelIDs};
const SetupPPDKey kKeyTable[] = {
    {"OVPrintMode", 400, &kPrintModeRelated},
    {"OVDuplicateJob", 500, nullptr},
    {"", 0, nullptr},
};

// A secure-print-like panel on a dialog job: pop-up, label and check box,
// their tables, and the job's model dictionary holding both panel choices.
class BenchPanel {
 public:
  explicit BenchPanel(ppd_file_t* ppd) : job_(ppd, "QX210_Bench") {
    PDECoreOnInitialize(&job_.record);

    const PDEControlDataDef defs[] = {
        {400, popUp_.get(), kPDEControlKindPopUp, CFSTR("OVPrintMode")},
        {450, label_.get(), kPDEControlKindStaticText, CFSTR("OVPrintMode")},
        {500, checkBox_.get(), kPDEControlKindCheckBox, CFSTR("OVDuplicateJob")},
    };
    CTblCreate(&table, defs, 3, ppd);
    for (const char* mode : kModes) popUp_->addItemWithTitle(CFStringMakeConstant(mode));
    popUp_->selectItemAtIndex(0);
    checkBox_->setState(0);
    UpdateTicketWithPDEControl(PDEControlDataGetByID(table, 400), &job_.record);
    UpdateTicketWithPDEControl(PDEControlDataGetByID(table, 500), &job_.record);
    UIConstraintsPPDInitializeArgument(ppd, &job_.context.CstList);
    cstTable = CreateUIConstrainstPPDListForEveryUserPaneArgument(kKeyTable, &cstCount, &job_.context.CstList);
  }
  ~BenchPanel() {
    ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&job_.context.CstList);
    UIConstraintsPPDFinalize(&job_.context.CstList);
    CTblRelease(&table);
  }

  void pass() {
    mEnableALL(table);
    UpdateUIConstraintsPPDArgument(cstTable, cstCount, kKeyTable, 2, table, &job_.record);
  }

  PDEControlDataTbl* table = nullptr;
  ppd_const_t* cstTable = nullptr;
  int32_t cstCount = 0;

 private:
  qxtest::CoreJob job_;
  CFRef<NSPopUpButton*> popUp_ = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton());
  CFRef<NSTextField*> label_ = CFRef<NSTextField*>::adopt(new NSTextField());
  CFRef<NSButton*> checkBox_ = CFRef<NSButton*>::adopt(new NSButton());
};

void BM_ConstraintPass(benchmark::State& state) {
  const auto ppd = OpenPPD(BenchPPD(static_cast<int>(state.range(0))));
  if (!ppd) return state.SkipWithError("PPD not parsed");
  BenchPanel panel(ppd.get());
  if (panel.cstCount != state.range(0)) return state.SkipWithError("constraints not all on the panel");
  panel.pass();
  for (auto _ : state) panel.pass();
  state.counters["constraints"] = static_cast<double>(panel.cstCount);
}

void BM_PPDConflicts(benchmark::State& state) {
  const auto ppd = OpenPPD(BenchPPD(static_cast<int>(state.range(0))));
  if (!ppd) return state.SkipWithError("PPD not parsed");
  BenchPanel panel(ppd.get());
  panel.pass();
  int conflicts = 0;
  for (auto _ : state) benchmark::DoNotOptimize(conflicts = ppdConflicts(ppd.get()));
  state.counters["conflicts"] = conflicts;
}

BENCHMARK(BM_ConstraintPass)->Arg(8192)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PPDConflicts)->Arg(8192)->Unit(benchmark::kMicrosecond);

}  // namespace
