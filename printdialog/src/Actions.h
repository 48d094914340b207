// The actions a person takes in the dialog, on the panels' controls found
// by their row keys, and on the dialog itself.
#pragma once

#include <optional>
#include <ostream>
#include <span>

#include "CommandLine.h"
#include "Dialog.h"
#include "platform/AppKit.h"

namespace printdialog {

// The control whose identifier is key in any panel's view, or null.
NSControl* FindControl(const Dialog& dialog, std::string_view key);

// Checks every action against the dialog before any is applied: each key
// names a control of the kind the action needs, each choice, PPD option
// and paper exists. The first that does not, as a kUnknownName failure.
[[nodiscard]] std::optional<Failure> CheckActions(const Dialog& dialog, std::span<const Action> actions);

enum class ActionOutcome {
  kDone,
  // The control takes no input now: it is disabled or hidden, or the
  // pop-up item is disabled. Told on err.
  kRefused,
  // A file the action writes (a snapshot) could not be written.
  kNotWritten,
};

// Applies one checked action. An action the control does not take now is
// told on err and the run goes on, as a person would go on. Input that a
// field's typing rules drop or refuse is taken as the field takes it, and
// told on err with what the field then holds (masked in a secure field).
// --show writes to out.
ActionOutcome ApplyAction(Dialog& dialog, const Action& action, std::ostream& out, std::ostream& err);

}  // namespace printdialog
