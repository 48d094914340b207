#include "JobAccountClasses.h"

#include "JobAccountPDEPlugIn.h"
#include "JobAccountTables.h"
#include "PanelClasses.h"

bool RegisterJobAccountClasses() {
  const NSClass* root = NSClassFromString("NSObject");
  const NSClass* plugIn =
      NSRegisterClass(NSClassMake<JobAccountPDEPlugIn>(SuffixedClassName("JobAccountPDEPlugIn", kJobAccountClassSuffix),
                                                       root, {"initWithBundle:", "PDEPanelsForType:withHostInfo:"}));
  const NSClass* panel = NSRegisterClass(NSClassMake<JobAccountPDE>(
      SuffixedClassName("JobAccountPDE", kJobAccountClassSuffix), root,
      {"initWithCallback:bundle:", "panelView", "panelName", "panelKind", "supportedPPDOptionKeys", "summaryInfo",
       "willShow", "shouldHide", "shouldPrint", "saveValuesAndReturnError:", "restoreValuesAndReturnError:",
       "PPDOptionKeyValueDidChange:ppdChoice:", "updatePaperSize:", "JobAccountAction:"}));
  const NSClass* alert = RegisterAlertClass("JobAccount", kJobAccountClassSuffix,
                                            {"showAlert:", "JobAccountEmptyAlert:actionkey:itemkey:LoadTiming:"});
  if (panel != nullptr) JobAccountPDE::setPanelClass(panel);
  bool core = RegisterCoreClasses(kJobAccountClassSuffix);
  return plugIn != nullptr && panel != nullptr && alert != nullptr && core;
}
