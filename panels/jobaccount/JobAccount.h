// The job accounting plug-in's alert class: class methods only, the
// skeleton's (PanelAlert.h) under this plug-in's names.
#pragma once

#include "PanelAlert.h"

struct JobAccount final {
  static constexpr auto showAlert = &PanelShowAlert;
  static constexpr auto JobAccountEmptyAlert = &PanelCopyEmptyEntryMessage;
};
