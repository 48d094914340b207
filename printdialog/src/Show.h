// What --show prints: every panel with its controls, their states, and its
// summary. Secure fields show one "*" per character, never their text. Each
// panel is shown as the dialog shows a pane: willShow first, shouldHide
// when the next one comes.
#pragma once

#include <ostream>
#include <string>

#include "Dialog.h"
#include "platform/AppKit/NSTextField.h"

namespace printdialog {

void ShowPanels(const Dialog& dialog, std::ostream& out);

// A field's text as it is shown: a secure field's as one "*" per character
// (code point).
std::string ShownText(const NSTextField& field);

}  // namespace printdialog
