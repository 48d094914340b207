// Registration of a plug-in's classes under names carrying its suffix, so
// that two plug-ins built from the same sources live in one process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "PanelSkeleton.h"
#include "platform/Runtime.h"

// The classes every plug-in registers besides its own three: the core's
// text fields and trace class. False when a name was taken.
bool RegisterCoreClasses(std::string_view suffix);

// The alert class: class methods only, so it makes no instances.
const NSClass* RegisterAlertClass(std::string_view name, std::string_view suffix, std::vector<std::string> selectors);

inline std::string SuffixedClassName(std::string_view name, std::string_view suffix) {
  return std::string(name) + std::string(suffix);
}

// What the plug-in object answers, and what every panel answers besides its
// control action.
std::vector<std::string> PlugInSelectors();
std::vector<std::string> PanelSelectors(std::string_view actionSelector);

// Registers, in this order, the plug-in class PlugIn, the panel class Panel
// (which also answers the control action of its description), the alert
// class and the core's classes, each under its description's name with the
// suffix, and gives Panel its registered class. False when a name was taken
// (another copy of the plug-in registered it).
template <class PlugIn, class Panel>
bool RegisterPlugInClasses(const PanelDescription& description) {
  const std::string_view suffix = description.classSuffix;
  const NSClass* root = NSClassFromString("NSObject");
  const NSClass* plugIn =
      NSRegisterClass(NSClassMake<PlugIn>(SuffixedClassName(description.plugInClass, suffix), root, PlugInSelectors()));
  const NSClass* panel = NSRegisterClass(NSClassMake<Panel>(SuffixedClassName(description.panelClass, suffix), root,
                                                            PanelSelectors(description.actionSelector)));
  const NSClass* alert =
      RegisterAlertClass(description.alertClass, suffix, {"showAlert:", std::string(description.emptyAlertSelector)});
  if (panel != nullptr) Panel::setPanelClass(panel);
  bool core = RegisterCoreClasses(suffix);
  return plugIn != nullptr && panel != nullptr && alert != nullptr && core;
}
