/*
 * Finds controls, PPD options and papers by the names in the parsed actions, and carries the
 * actions out on the dialog. CheckActions goes through the whole list first and changes nothing;
 * ApplyAction then takes one action at a time and uses the lookups' results without testing them
 * again, so it must only get actions that passed the check. Controls are driven through UserInput
 * and can therefore refuse; a refusal is told on err and returned as an outcome, not as a Failure.
 * Changes of PPD option and paper bypass the controls and reach the panels as notices.
 */
#include "Actions.h"

#include "Show.h"
#include "Snapshot.h"

namespace printdialog {
namespace {

CFRef<CFStringRef> String(std::string_view utf8) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8));
}

// Searches depth first, a view before its subviews, so the outermost match wins. A null view
// simply has no match.
NSView* FindView(NSView* view, CFStringRef identifier) {
  if (view == nullptr) {
    return nullptr;
  }
  if (CFEqual(view->identifier(), identifier)) {
    return view;
  }
  for (NSView* subview : view->subviews()) {
    if (NSView* found = FindView(subview, identifier)) {
      return found;
    }
  }
  return nullptr;
}

// A check box: a button that is not a pop-up.
NSButton* CheckBox(NSControl* control) {
  auto* button = dynamic_cast<NSButton*>(control);
  // A pop-up button is an NSButton too, so the first cast alone would let --click through on a
  // pop-up.
  return dynamic_cast<NSPopUpButton*>(control) == nullptr ? button : nullptr;
}

NSTextField* EditableField(NSControl* control) {
  auto* field = dynamic_cast<NSTextField*>(control);
  // Labels are text fields as well; without the isEditable test an action could be aimed at fixed
  // text.
  return field != nullptr && field->isEditable() ? field : nullptr;
}

CFIndex ItemOfChoice(NSPopUpButton* popUp, std::string_view choice) {
  // Compares the item's represented object, not its title, so a choice is named the same in every
  // panel language. The answer is negative when no item has it.
  return popUp->indexOfItemWithRepresentedObject(String(choice).get());
}

// The paper returned is borrowed from the printer's list. The first paper whose identifier or
// display name matches is taken, so list order decides when a name fits two papers.
PMPaper FindPaper(const Dialog& dialog, std::string_view name) {
  CFArrayRef papers = nullptr;
  if (PMPrinterGetPaperList(dialog.printer.get(), &papers) != noErr) {
    return nullptr;
  }
  CFRef<CFStringRef> wanted = String(name);
  for (CFTypeRef value : papers->values()) {
    auto paper = const_cast<PMPaper>(static_cast<const OpaquePMPaper*>(value));
    CFStringRef paperID = nullptr;
    CFStringRef displayName = nullptr;
    PMPaperGetID(paper, &paperID);
    PMPaperCreateLocalizedName(paper, dialog.printer.get(), &displayName);
    // The name comes from a Create function and is owned here; adopting it releases it on each
    // turn and on the early return. The identifier comes from a Get function and is not released.
    auto ownedName = CFRef<CFStringRef>::adopt(displayName);
    if (CFEqual(paperID, wanted.get()) || CFEqual(displayName, wanted.get())) {
      return paper;
    }
  }
  return nullptr;
}

Failure Unknown(const Action& action, const std::string& why) {
  // Gives texts such as "--paper A4: the printer has no such paper".
  return Failure{ExitStatus::kUnknownName, DescribeAction(action) + ": " + why};
}

std::optional<Failure> CheckControlAction(const Dialog& dialog, const Action& action) {
  NSControl* control = FindControl(dialog, action.key);
  if (control == nullptr) {
    return Unknown(action, "no panel has a control " + action.key);
  }
  switch (action.kind) {
    case ActionKind::kClick:
      // The explicit std::optional gives both branches of the conditional a common type.
      return CheckBox(control) != nullptr ? std::nullopt : std::optional(Unknown(action, "not a check box"));
    case ActionKind::kChoose: {
      auto* popUp = dynamic_cast<NSPopUpButton*>(control);
      if (popUp == nullptr) {
        // The value was meant for a pop-up; aimed at a field it may be the
        // text of that field, the secure key among them, so it is not echoed.
        return Failure{ExitStatus::kUnknownName, "--choose " + action.key + ": not a pop-up button"};
      }
      // Only the item's existence is checked here. Whether it is enabled can change with earlier
      // actions of the run, so Choose finds that out when its turn comes.
      return ItemOfChoice(popUp, action.value) >= 0 ? std::nullopt
                                                    : std::optional(Unknown(action, "the pop-up has no such choice"));
    }
    default:
      // Reached for typing, pasting and clearing, which all need an editable field.
      return EditableField(control) != nullptr ? std::nullopt : std::optional(Unknown(action, "not a text field"));
  }
}

std::optional<Failure> CheckPPDOption(const Dialog& dialog, const Action& action) {
  // ChangePPDOption uses the PPD without a test of its own and relies on this one.
  if (!dialog.ppd) {
    return Unknown(action, "the destination has no PPD");
  }
  ppd_option_t* option = ppdFindOption(dialog.ppd.get(), action.key.c_str());
  if (option == nullptr) {
    return Unknown(action, "the PPD has no option " + action.key);
  }
  if (ppdFindChoice(option, action.value.c_str()) == nullptr) {
    return Unknown(action, "the PPD option has no choice " + action.value);
  }
  return std::nullopt;
}

void Tell(std::ostream& err, const Action& action, const std::string& what) {
  err << "printdialog: " << DescribeAction(action) << ": " << what << "\n";
}

// Tells why the control took no input, and answers kRefused.
ActionOutcome Refuse(std::ostream& err, const Action& action, const NSControl* control, const char* kind) {
  // A control that is both hidden and disabled is told as hidden.
  const char* why = control->isHiddenOrHasHiddenAncestor() ? " is hidden" : " is disabled";
  Tell(err, action, std::string("not taken: the ") + kind + why);
  return ActionOutcome::kRefused;
}

// What the field shows after input was put in at the end of before, had
// no rule dropped anything: the text in Normalization Form C, as the field
// keeps it.
CFRef<CFStringRef> Unruled(CFStringRef before, std::string_view input) {
  // Works on a copy, so the field's own string stays as it is.
  auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(before));
  CFStringAppend(text.get(), String(input).get());
  // Normalizes the joined text, not the input alone, because a character can form across the seam:
  // "e" in the field and a typed U+0301 become a single "é".
  CFStringNormalize(text.get(), kCFStringNormalizationFormC);
  return CFRef<CFStringRef>::retain(text.get());
}

// Clicks into the field, lets edit change its text, and leaves the field.
// The field's rules may drop or refuse some of input, as a person sees
// them do; that is told with what the field holds now.
template <class Edit>
ActionOutcome EditField(NSTextField* field, const Action& action, std::string_view input, std::ostream& err,
                        Edit edit) {
  if (!UserInput::beginEditing(field)) {
    return Refuse(err, action, field, "field");
  }
  // Must be worked out before edit runs, while the field still holds its old text.
  CFRef<CFStringRef> expected = action.kind == ActionKind::kClear ? String("") : Unruled(field->stringValue(), input);
  edit();
  // A field that will not end editing is told, but its text is still compared below.
  if (!UserInput::endEditing()) {
    Tell(err, action, "the field keeps the edit going");
  }
  // For example, a field that holds "12" and takes digits only is expected to hold "123a" after
  // "3a" is typed; it holds "123", and that is told. The action still counts as done.
  if (!CFEqual(field->stringValue(), expected.get())) {
    Tell(err, action,
         "the field's typing rules dropped or refused some of the input; it holds \"" + ShownText(*field) + "\"");
  }
  return ActionOutcome::kDone;
}

ActionOutcome ClearField(NSTextField* field, const Action& action, std::ostream& err) {
  return EditField(field, action, "", err, [field] {
    // The length is read inside the callback, once editing has begun. It counts UTF-16 units, as
    // the range does, so the selection covers the whole text.
    const CFIndex length = CFStringGetLength(field->stringValue());
    if (length > 0) {
      UserInput::selectRange(CFRangeMake(0, length));
      UserInput::deleteBackward();
    }
  });
}

ActionOutcome Click(NSControl* control, const Action& action, std::ostream& err) {
  NSButton* checkBox = CheckBox(control);
  // The click itself reports whether it was taken; Refuse only works out the reason afterwards.
  return UserInput::click(checkBox) ? ActionOutcome::kDone : Refuse(err, action, checkBox, "check box");
}

ActionOutcome Choose(NSControl* control, const Action& action, std::ostream& err) {
  auto* popUp = dynamic_cast<NSPopUpButton*>(control);
  // Tested before the item is chosen, so that a failure of chooseItem below can be put down to the
  // item and not to the pop-up.
  if (!popUp->acceptsUserInput()) {
    return Refuse(err, action, popUp, "pop-up");
  }
  if (!UserInput::chooseItem(popUp, ItemOfChoice(popUp, action.value))) {
    Tell(err, action, "not taken: the item is disabled, ruled out by the PPD's constraints with the other choices");
    return ActionOutcome::kRefused;
  }
  return ActionOutcome::kDone;
}

ActionOutcome SaveOrRestore(Dialog& dialog, const Action& action, std::ostream& err) {
  // A panel that fails is told and the remaining panels still get their turn; the outcome stays
  // kDone.
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    NSError* error = nullptr;
    const bool done = action.kind == ActionKind::kSave ? panel->saveValuesAndReturnError(&error)
                                                       : panel->restoreValuesAndReturnError(&error);
    if (!done) {
      Tell(err, action, "the panel " + CFStringToStdString(panel->panelName()) + " did not succeed");
    }
  }
  return ActionOutcome::kDone;
}

void ChangePPDOption(Dialog& dialog, const Action& action) {
  // The choice is marked before any panel hears of it, so a panel that looks at the PPD in its
  // handler finds the new choice.
  ppdMarkOption(dialog.ppd.get(), action.key.c_str(), action.value.c_str());
  CFRef<CFStringRef> option = String(action.key);
  CFRef<CFStringRef> choice = String(action.value);
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    panel->PPDOptionKeyValueDidChange(option.get(), choice.get());
  }
}

}  // namespace

NSControl* FindControl(const Dialog& dialog, std::string_view key) {
  CFRef<CFStringRef> identifier = String(key);
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    // A matching view that is no control does not end the search; the next panel is tried.
    if (auto* control = dynamic_cast<NSControl*>(FindView(panel->panelView(), identifier.get()))) {
      return control;
    }
  }
  return nullptr;
}

// Stops at the first failure. All checks see the dialog as it is before the first action, not as
// earlier actions will leave it.
std::optional<Failure> CheckActions(const Dialog& dialog, std::span<const Action> actions) {
  for (const Action& action : actions) {
    std::optional<Failure> failure;
    switch (action.kind) {
      case ActionKind::kClick:
      case ActionKind::kChoose:
      case ActionKind::kType:
      case ActionKind::kPaste:
      case ActionKind::kClear:
        failure = CheckControlAction(dialog, action);
        break;
      case ActionKind::kPPDOption:
        failure = CheckPPDOption(dialog, action);
        break;
      case ActionKind::kPaper:
        if (FindPaper(dialog, action.key) == nullptr) {
          failure = Unknown(action, "the printer has no such paper");
        }
        break;
      // These name nothing in the dialog, so there is nothing to look up.
      case ActionKind::kSave:
      case ActionKind::kRestore:
      case ActionKind::kShow:
      case ActionKind::kSnapshot:
        break;
    }
    if (failure) {
      return failure;
    }
  }
  return std::nullopt;
}

ActionOutcome ApplyAction(Dialog& dialog, const Action& action, std::ostream& out, std::ostream& err) {
  // Looked up for every kind, but used only by the control actions. For the others the key is
  // empty, a paper, a folder or a PPD option, and the result is ignored.
  NSControl* control = FindControl(dialog, action.key);
  switch (action.kind) {
    case ActionKind::kClick:
      return Click(control, action, err);
    case ActionKind::kChoose:
      return Choose(control, action, err);
    case ActionKind::kType:
      return EditField(EditableField(control), action, action.value, err, [&action] { UserInput::type(action.value); });
    case ActionKind::kPaste:
      return EditField(EditableField(control), action, action.value, err,
                       [&action] { UserInput::paste(action.value); });
    case ActionKind::kClear:
      return ClearField(EditableField(control), action, err);
    case ActionKind::kSave:
    case ActionKind::kRestore:
      return SaveOrRestore(dialog, action, err);
    case ActionKind::kPPDOption:
      ChangePPDOption(dialog, action);
      break;
    case ActionKind::kPaper:
      // Panels are not told directly here: the call posts a notification, and only when the paper
      // differs from the one before.
      PMPrintSettingsChangeDestinationPaper(dialog.settings.get(), FindPaper(dialog, action.key));
      break;
    case ActionKind::kShow:
      ShowPanels(dialog, out);
      break;
    case ActionKind::kSnapshot:
      // The value is the snapshot's number, or empty when the run has just one.
      return WriteSnapshots(dialog, action.key, action.value, err) ? ActionOutcome::kDone : ActionOutcome::kNotWritten;
  }
  return ActionOutcome::kDone;
}

}  // namespace printdialog
