// The plug-in object both plug-ins share: it keeps the bundle it was made
// from and answers the print dialog with exactly one panel of class Panel.
// Panel names its registered class with Panel::panelClass().
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Foundation.h"
#include "platform/PrintCore/PDEPlugIn.h"

template <class Panel>
class PanelPlugIn : public PDEPlugIn {
 public:
  Boolean initWithBundle(NSBundle* bundle) override {
    if (!Bundle) {
      Bundle = CFRef<NSBundle*>::retain(bundle);
    }
    return true;
  }

  // An empty array for any other dialog type; null when no panel can be
  // made (the destination has no PPD).
  CFRef<CFArrayRef> PDEPanelsForType(CFStringRef type, PDEPluginCallback* hostInfo) override {
    CFRef<CFMutableArrayRef> panels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
    if (!CFEqual(type, kPDEPrintDialogType)) {
      return CFRef<CFArrayRef>::retain(panels.get());
    }
    CFRef<NSObject*> made = CFRef<NSObject*>::adopt(NSCreateInstance(Panel::panelClass()));
    auto* panel = dynamic_cast<Panel*>(made.get());
    if (panel == nullptr || !panel->initWithCallback(hostInfo, Bundle.get())) {
      return {};
    }
    CFArrayAppendValue(panels.get(), panel);
    return CFRef<CFArrayRef>::retain(panels.get());
  }

 private:
  CFRef<NSBundle*> Bundle;
};
