// The secure print plug-in's alert class: class methods only, the
// skeleton's (PanelAlert.h) under this plug-in's names.
#pragma once

#include "PanelAlert.h"

struct SecurityUtil final {
  static constexpr auto showAlert = &PanelShowAlert;
  static constexpr auto SecurityEmptyAlert = &PanelCopyEmptyEntryMessage;
};
