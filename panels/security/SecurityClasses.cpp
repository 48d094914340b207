#include "SecurityClasses.h"

#include "PanelClasses.h"
#include "SecurityPDEPlugIn.h"
#include "SecurityTables.h"

bool RegisterSecurityClasses() {
  const NSClass* root = NSClassFromString("NSObject");
  const NSClass* plugIn =
      NSRegisterClass(NSClassMake<SecurityPDEPlugIn>(SuffixedClassName("SecurityPDEPlugIn", kSecurityClassSuffix), root,
                                                     {"initWithBundle:", "PDEPanelsForType:withHostInfo:"}));
  const NSClass* panel = NSRegisterClass(NSClassMake<SecurityPDE>(
      SuffixedClassName("SecurityPDE", kSecurityClassSuffix), root,
      {"initWithCallback:bundle:", "panelView", "panelName", "panelKind", "supportedPPDOptionKeys", "summaryInfo",
       "willShow", "shouldHide", "shouldPrint", "saveValuesAndReturnError:", "restoreValuesAndReturnError:",
       "PPDOptionKeyValueDidChange:ppdChoice:", "updatePaperSize:", "SecurityAction:"}));
  const NSClass* alert = RegisterAlertClass("SecurityUtil", kSecurityClassSuffix,
                                            {"showAlert:", "SecurityEmptyAlert:actionkey:itemkey:LoadTiming:"});
  if (panel != nullptr) SecurityPDE::setPanelClass(panel);
  bool core = RegisterCoreClasses(kSecurityClassSuffix);
  return plugIn != nullptr && panel != nullptr && alert != nullptr && core;
}
