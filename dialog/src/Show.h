// What --show prints: every panel with its controls, their states, and its
// summary. Secure fields show one "*" per character, never their text. Each
// panel is shown as the dialog shows a pane: willShow first, shouldHide
// when the next one comes.
#pragma once

#include <ostream>

#include "Dialog.h"

namespace printdialog {

void ShowPanels(const Dialog& dialog, std::ostream& out);

}  // namespace printdialog
