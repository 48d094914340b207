// The panels' costs beside the PPD work every dialog pays anyway: a whole
// panel life (both plug-ins' panels made and destroyed) and one refresh of
// the secure print panel, against libcups opening, marking and closing the
// same PPD. Both bundles are loaded as the print dialog loads them.
#include <benchmark/benchmark.h>
#include <cups/ppd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "qxtest/DialogJob.h"
#include "qxtest/PPD.h"
#include "qxtest/PlugIn.h"
#include "qxtest/TempFile.h"

namespace {

const std::string kShippedPPD = qxtest::ShippedPPDPath();

// The shipped PPD with 8192 more constraints on the secure print panel's
// options, written once.
const std::string& ConstrainedPPD() {
  static const qxtest::TempFile file([] {
    std::ifstream in(kShippedPPD);
    std::stringstream text;
    text << in.rdbuf();
    for (int i = 0; i < 8192; ++i) text << "*UIConstraints: *OVJobAccount True *OVPrintMode Proof\n";
    return text.str();
  }(), "panels-bench-ppd");
  return file.path();
}

const std::string& PPDFor(int64_t which) { return which == 0 ? kShippedPPD : ConstrainedPPD(); }

// The plug-in object of the named built bundle; it lives as long as the
// process, as the dialog's would. A bundle that does not load ends the run.
PDEPlugIn* PlugIn(const char* name) {
  PDEPlugIn* plugIn = qxtest::LoadPlugIn(std::string(QX_PLUGIN_BUILD_DIR) + "/" + name + ".plugin").release();
  if (plugIn == nullptr) {
    std::fprintf(stderr, "panels_bench: the bundle %s does not load\n", name);
    std::exit(1);
  }
  return plugIn;
}

// One dialog's objects on an open, marked PPD.
struct Dialog {
  explicit Dialog(const std::string& ppdPath) : ppd(qxtest::OpenMarkedPPD(ppdPath)), job(ppd.get(), "QX210") {}

  qxtest::PPDPointer ppd;  // outlives the job, which refers to it
  qxtest::DialogJob job;
};

void BM_PPDOpen(benchmark::State& state, int64_t which) {
  const std::string& path = PPDFor(which);
  for (auto _ : state) {
    ppd_file_t* ppd = ppdOpenFile(path.c_str());
    ppdMarkDefaults(ppd);
    benchmark::DoNotOptimize(ppd);
    ppdClose(ppd);
  }
}

void BM_PanelLifecycle(benchmark::State& state, int64_t which) {
  static PDEPlugIn* jobAccount = PlugIn("jobaccount-panel");
  static PDEPlugIn* security = PlugIn("security-panel");
  Dialog dialog(PPDFor(which));
  for (auto _ : state) {
    CFRef<CFArrayRef> first = jobAccount->PDEPanelsForType(kPDEPrintDialogType, dialog.job.callback());
    CFRef<CFArrayRef> second = security->PDEPanelsForType(kPDEPrintDialogType, dialog.job.callback());
    benchmark::DoNotOptimize(first.get());
    benchmark::DoNotOptimize(second.get());
  }
}

// willShow runs exactly one updateUI.
void BM_UpdateUI(benchmark::State& state, int64_t which) {
  static PDEPlugIn* security = PlugIn("security-panel");
  Dialog dialog(PPDFor(which));
  CFRef<CFArrayRef> panels = security->PDEPanelsForType(kPDEPrintDialogType, dialog.job.callback());
  auto* panel = dynamic_cast<PDEPanel*>(
      const_cast<CFObject*>(static_cast<const CFObject*>(CFArrayGetValueAtIndex(panels.get(), 0))));
  for (auto _ : state) panel->willShow();
}

}  // namespace

// 0 is the shipped PPD, 1 the PPD of 8192 more constraints.
BENCHMARK_CAPTURE(BM_PPDOpen, QX210, 0);
BENCHMARK_CAPTURE(BM_PPDOpen, 8192, 1);
BENCHMARK_CAPTURE(BM_PanelLifecycle, QX210, 0);
BENCHMARK_CAPTURE(BM_UpdateUI, QX210, 0);
BENCHMARK_CAPTURE(BM_UpdateUI, 8192, 1);
