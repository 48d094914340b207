// Registration of a plug-in's classes under names carrying its suffix, so
// that two plug-ins built from the same sources live in one process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Runtime.h"

// The classes every plug-in registers besides its own three: the core's
// text fields and trace class. False when a name was taken.
bool RegisterCoreClasses(std::string_view suffix);

// The alert class: class methods only, so it makes no instances.
const NSClass* RegisterAlertClass(std::string_view name, std::string_view suffix, std::vector<std::string> selectors);

inline std::string SuffixedClassName(std::string_view name, std::string_view suffix) {
  return std::string(name) + std::string(suffix);
}
