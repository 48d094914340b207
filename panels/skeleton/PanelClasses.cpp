#include "PanelClasses.h"

#include "PanelConstants.h"
#include "pdecore/Debug.h"
#include "pdecore/OVTextField.h"

bool RegisterCoreClasses(std::string_view suffix) {
  const NSClass* trace =
      NSRegisterClass(NSClassMake<OVDebug>(SuffixedClassName("OVDebug", suffix), NSClassFromString("NSObject")));
  OVTextFieldClasses fields = OVTextFieldRegisterClasses(suffix);
  return fields.textField != nullptr && fields.secureTextField != nullptr && trace != nullptr;
}

const NSClass* RegisterAlertClass(std::string_view name, std::string_view suffix, std::vector<std::string> selectors) {
  return NSRegisterClass(
      NSClass{SuffixedClassName(name, suffix), NSClassFromString("NSObject"), nullptr, std::move(selectors)});
}

std::vector<std::string> PlugInSelectors() { return {"initWithBundle:", "PDEPanelsForType:withHostInfo:"}; }

std::vector<std::string> PanelSelectors(std::string_view actionSelector) {
  return {"initWithCallback:bundle:",
          "panelView",
          "panelName",
          "panelKind",
          "supportedPPDOptionKeys",
          "summaryInfo",
          "willShow",
          "shouldHide",
          "shouldPrint",
          "saveValuesAndReturnError:",
          "restoreValuesAndReturnError:",
          "PPDOptionKeyValueDidChange:ppdChoice:",
          kSelectorUpdatePaperSize,
          std::string(actionSelector)};
}
