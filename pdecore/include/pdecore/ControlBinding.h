// Binds the rows of a control table to their controls, the open PPD and the
// plug-in's localized strings: fills the controls, gives every row its
// default value, and moves values between controls and rows in their stored
// form (PPD choice keywords for check boxes and pop-ups, plain text for edit
// texts) and their display form (what the summary shows).
//
// Two sources of text meet here: the PPD gives option and choice keywords
// (the stored values) and their translation texts (what pop-ups and the
// summary show); the plug-in bundle's default strings table gives the titles
// of check boxes and labels, looked up by the row's key.
//
// A pop-up's menu items carry its values: each item's title is a choice's
// translation text and its represented object the choice keyword, in the
// order of the option's choices. The pop-up's value is the represented
// object of its selected item.
//
// Every function accepts null rows, tables and PPDs and then does nothing or
// answers null or false.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "pdecore/ControlTable.h"

// Initialises every row before the kEndOfTable row by its kind: labels and
// check boxes take their localized titles, pop-ups the choices of their PPD
// option, edit texts the text "". Other kinds are passed over.
void initializeUI(ppd_file_t* ppd, ControlTableEntry* table, CFStringRef bundleIdentifier);

// Shows the localized title of the row's key (the key itself when the
// strings table has no entry), followed by ":" when appendColon is non-zero.
// Without the bundle, logs "init StaticText Error!" and makes the label
// visible. Nothing for a row without key.
void initializeStaticText(ControlTableEntry* row, CFStringRef bundleIdentifier);

// Gives the check box the localized title of the row's key. Without the
// bundle, logs "init CheckBox Error!" and hides the check box.
void initializeCheckBox(ControlTableEntry* row, CFStringRef bundleIdentifier);

// Fills the pop-up with one item per choice of the option ppdKey, in PPD
// order, so that item positions are choice indexes. When the PPD lacks the
// option, logs "init Popup Error!" and hides the pop-up. A translation that
// is not UTF-8 shows the choice keyword instead; a choice keyword that is
// not ASCII leaves its item without keyword and disabled, so it can be
// neither chosen nor stored. Nothing for a row without ppdKey.
void initializePopup(ppd_file_t* ppd, ControlTableEntry* row);

// Gives every row before the kEndOfTable row its default value, replacing
// the one it had, and shows it: the PPD's default choice of ppdKey; without
// one "False" for check boxes, "" for edit texts and no value otherwise. An
// edit text whose ppdKey is the plug-in's login-name key (a build setting of
// the core's plug-in variant; see pdecore/CMakeLists.txt) starts with the
// user's short login name instead of "".
void setDefaults(ppd_file_t* ppd, ControlTableEntry* table);

// The login-name key the core was built with, or null.
const char* PDECoreLoginNameKey();

// A new string holding the keyword of the default choice of the option
// keyword (in the system's text encoding); null without such an option.
[[nodiscard]] CFRef<CFStringRef> getDefaultValueFromPPD(ppd_file_t* ppd, const char* keyword);

// Shows a stored value in the row's control: an edit text's text; a check
// box on for "True" and off for "False" (exact); the pop-up item carrying the
// value. A check box value other than those ("[CheckBox] Error!") or a value
// that no pop-up item carries ("[PopUp] index is Not Found") is logged and
// leaves the control as it was: the result is then true, so the caller knows
// the control does not show the value. False otherwise, and for a null row,
// value or control.
bool setPPDValueToControl(ControlTableEntry* row, CFStringRef value);

// The stored form of the control's state: an edit text's text; "True" or
// "False" for a check box on or off (none when mixed, and "Error!(%d)" logged
// for any other state); the keyword of the selected pop-up item (none when no
// item is selected or it carries no keyword). None for other kinds.
[[nodiscard]] CFRef<CFStringRef> getPPDValueFromControl(const ControlTableEntry* row);

// The translation text (UTF-8) of the first choice of the option keyword
// whose keyword, read as ASCII, equals choice exactly; null when there is
// none or it does not decode.
[[nodiscard]] CFRef<CFStringRef> getLocalizeValueFromPPD(ppd_file_t* ppd, const char* keyword, CFStringRef choice);

// The display form of the control's state: an edit text's text; for a check
// box the translation of its option's "True" or "False" choice, else "On" or
// "Off" (none when mixed); the title of the selected pop-up item. None for
// other kinds.
[[nodiscard]] CFRef<CFStringRef> getLocalizeValueFromControl(const ControlTableEntry* row, ppd_file_t* ppd);
