// Both plug-ins loaded from their bundles into one process, as the print
// dialog loads them, and their panels made, used and destroyed again and
// again: every object the panels took from the dialog is given back, and
// under LeakSanitizer nothing made on the way is left unreachable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "platform/AppKit/NSAlert.h"
#include "qxtest/PlugIn.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QX_LEAK_CHECK 1
#endif

namespace {

using paneltest::Dialog;
using paneltest::PPDFile;

constexpr int kLives = 25;

NSView* Find(NSView* view, const char* identifier) {
  if (view == nullptr) return nullptr;
  if (CFStringToStdString(view->identifier()) == identifier) return view;
  for (NSView* child : view->subviews()) {
    if (NSView* found = Find(child, identifier)) return found;
  }
  return nullptr;
}

template <class Control>
Control* In(const std::vector<PDEPanel*>& panels, const char* identifier) {
  for (PDEPanel* panel : panels) {
    if (auto* control = dynamic_cast<Control*>(Find(panel->panelView(), identifier))) return control;
  }
  return nullptr;
}

std::vector<PDEPanel*> Panels(const std::vector<CFRef<CFArrayRef>>& lists) {
  std::vector<PDEPanel*> panels;
  for (const CFRef<CFArrayRef>& list : lists) {
    for (CFIndex i = 0; i < CFArrayGetCount(list.get()); ++i) {
      auto* object = const_cast<CFObject*>(static_cast<const CFObject*>(CFArrayGetValueAtIndex(list.get(), i)));
      panels.push_back(dynamic_cast<PDEPanel*>(object));
    }
  }
  return panels;
}

// One dialog's use of both panels: shown, typed into, saved, told of a PPD
// change, restored, summarised, asked to print, and destroyed while a field
// is being edited.
void Live(const Dialog& dialog, PDEPlugIn* jobAccount, PDEPlugIn* security) {
  std::vector<CFRef<CFArrayRef>> lists{jobAccount->PDEPanelsForType(kPDEPrintDialogType, dialog.callback()),
                                       security->PDEPanelsForType(kPDEPrintDialogType, dialog.callback())};
  std::vector<PDEPanel*> panels = Panels(lists);
  ASSERT_EQ(panels.size(), 2u);
  for (PDEPanel* panel : panels) panel->willShow();
  UserInput::click(In<NSButton>(panels, "OVJobAccount"));
  UserInput::chooseItem(In<NSPopUpButton>(panels, "OVPrintMode"), 3);
  for (const char* key : {"UserName", "SectionName", "SecurePass"}) {
    ASSERT_TRUE(UserInput::beginEditing(In<NSTextField>(panels, key))) << key;
    UserInput::type("12");
    UserInput::endEditing();
  }
  for (PDEPanel* panel : panels) {
    panel->saveValuesAndReturnError(nullptr);
    panel->PPDOptionKeyValueDidChange(CFSTR("OVDuplicateJob"), CFSTR("True"));
    panel->restoreValuesAndReturnError(nullptr);
    CFRef<CFDictionaryRef> summary = panel->summaryInfo();
    panel->shouldPrint();
    panel->shouldHide();
  }
  UserInput::beginEditing(In<NSTextField>(panels, "UserName"));
  UserInput::type("x");
}

TEST(PanelLifecycle, RepeatedLivesGiveBackWhatTheyTookAndLeakNothing) {
  const CFRef<PDEPlugIn*> jobAccountObject = qxtest::LoadPlugIn(paneltest::BundlePath("jobaccount-panel"));
  const CFRef<PDEPlugIn*> securityObject = qxtest::LoadPlugIn(paneltest::BundlePath("security-panel"));
  PDEPlugIn* jobAccount = jobAccountObject.get();
  PDEPlugIn* security = securityObject.get();
  ASSERT_NE(jobAccount, nullptr);
  ASSERT_NE(security, nullptr);
  PPDFile ppd;
  for (int life = 0; life < kLives; ++life) {
    Dialog dialog(&ppd.path());
    const std::vector<CFIndex> before{CFGetRetainCount(dialog.settings()), CFGetRetainCount(dialog.printer()),
                                      CFGetRetainCount(dialog.callback())};
    Live(dialog, jobAccount, security);
    UserInput::endEditing();
    const std::vector<CFIndex> after{CFGetRetainCount(dialog.settings()), CFGetRetainCount(dialog.printer()),
                                     CFGetRetainCount(dialog.callback())};
    ASSERT_EQ(after, before) << "life " << life;
    NSAlert::clearShownAlerts();
    NSLogClearLines();
  }
#ifdef QX_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "LeakSanitizer found leaks; see its report above";
#endif
}

}  // namespace
