/*
 * Registers classes with the runtime under names that end in the plug-in's suffix.
 */
#include "PanelClasses.h"

#include "pdecore/Debug.h"
#include "pdecore/OVTextField.h"

bool RegisterCoreClasses(std::string_view suffix) {
  const NSClass* trace =
      NSRegisterClass(NSClassMake<OVDebug>(SuffixedClassName("OVDebug", suffix), NSClassFromString("NSObject")));
  OVTextFieldClasses fields = OVTextFieldRegisterClasses(suffix);
  // All three registrations have been attempted by now, whichever of them failed, so false does
  // not mean that nothing was registered.
  return fields.textField != nullptr && fields.secureTextField != nullptr && trace != nullptr;
}

const NSClass* RegisterAlertClass(std::string_view name, std::string_view suffix, std::vector<std::string> selectors) {
  return NSRegisterClass(
      NSClass{SuffixedClassName(name, suffix), NSClassFromString("NSObject"), nullptr, std::move(selectors)});
}
