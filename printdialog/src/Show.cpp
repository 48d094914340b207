/*
 * Prints the dialog's panels as text: a heading for each, a line for each control found by walking
 * its view tree depth first, then its summary in display order. ShowPanels reads a panel's views
 * and summary between its willShow and shouldHide, so the output tells the shown state.
 * ControlState words a control by its class, and text fields pass through ShownText, which keeps a
 * secure field's characters out of the output.
 */
#include "Show.h"

#include <string>

#include "platform/AppKit.h"

namespace printdialog {
namespace {

std::string Text(CFStringRef string) { return CFStringToStdString(string); }

std::string Quoted(CFStringRef string) { return "\"" + Text(string) + "\""; }

// Any value as text: a string is itself.
std::string Describe(CFTypeRef value) {
  auto description = CFRef<CFStringRef>::adopt(CFCopyDescription(value));
  return Text(description.get());
}

// Colours are compared by value, so a separate object of the same colour gets the same name. A
// field without a colour counts as black, and colours other than these three print their
// description.
std::string ColourName(const NSColor* colour) {
  if (colour == nullptr || *colour == *NSColor::blackColor()) {
    return "black";
  }
  if (*colour == *NSColor::whiteColor()) {
    return "white";
  }
  if (*colour == *NSColor::grayColor()) {
    return "gray";
  }
  return Describe(colour);
}

std::string PopUpState(const NSPopUpButton& popUp) {
  const NSMenuItem* item = popUp.selectedItem();
  if (item == nullptr) {
    return "pop-up, nothing chosen";
  }
  std::string state = "pop-up " + Describe(item->representedObject()) + " " + Quoted(item->title());
  std::string disabled;
  // Disabled items are listed by represented object, joined by commas: with B and C disabled the
  // state ends in " (disabled items: B,C)".
  for (CFIndex i = 0; i < popUp.numberOfItems(); ++i) {
    if (!popUp.itemAtIndex(i)->isEnabled()) {
      disabled += (disabled.empty() ? "" : ",") + Describe(popUp.itemAtIndex(i)->representedObject());
    }
  }
  return disabled.empty() ? state : state + " (disabled items: " + disabled + ")";
}

// The control's kind and value.
std::string ControlState(const NSControl& control) {
  // The pop-up test comes first because in AppKit a pop-up button is also a button; the button
  // test would report it as a check box.
  if (const auto* popUp = dynamic_cast<const NSPopUpButton*>(&control)) {
    return PopUpState(*popUp);
  }
  if (const auto* button = dynamic_cast<const NSButton*>(&control)) {
    const int state = button->state();
    return "check box " + Quoted(button->title()) + " " +
           (state == NSOnState    ? "on"
            : state == NSOffState ? "off"
                                  : "mixed");
  }
  if (const auto* field = dynamic_cast<const NSTextField*>(&control)) {
    const std::string colour = " " + ColourName(field->textColor());
    // The secure test precedes the editable one, since an editable secure field would otherwise be
    // called a plain text field.
    const std::string kind = field->isKindOfClass(NSSecureTextField::classObject()) ? "secure field "
                             : field->isEditable()                                  ? "text field "
                                                                                    : "label ";
    return kind + "\"" + ShownText(*field) + "\"" + colour;
  }
  return "control " + Quoted(control.stringValue());
}

void ShowControls(const NSView* view, std::ostream& out) {
  if (view == nullptr) {
    return;
  }
  // A view that is no control prints nothing itself, but its subviews are still visited. A
  // disabled control reads, for instance, "pin: secure field "****" black, disabled".
  if (const auto* control = dynamic_cast<const NSControl*>(view)) {
    const CFStringRef identifier = control->identifier();
    out << "  " << (identifier != nullptr ? Text(identifier) : "-") << ": " << ControlState(*control)
        << (control->isEnabled() ? "" : ", disabled") << (control->isHiddenOrHasHiddenAncestor() ? ", hidden" : "")
        << "\n";
  }
  for (const NSView* subview : view->subviews()) {
    ShowControls(subview, out);
  }
}

void ShowSummary(PDEPanel& panel, std::ostream& out) {
  CFRef<CFDictionaryRef> summary = panel.summaryInfo();
  const auto* order = static_cast<CFArrayRef>(CFDictionaryGetValue(summary.get(), kPDESummaryDisplayOrder));
  out << "  summary:\n";
  if (CFGetTypeID(order) != CFArrayGetTypeID()) {
    return;
  }
  for (CFTypeRef title : order->values()) {
    out << "    " << Describe(title) << ": " << Describe(CFDictionaryGetValue(summary.get(), title)) << "\n";
  }
}

}  // namespace

std::string ShownText(const NSTextField& field) {
  if (field.isKindOfClass(NSSecureTextField::classObject())) {
    // Counting code points rather than UTF-16 units gives one star, not two, for a character
    // outside the basic plane.
    return std::string(static_cast<size_t>(CFStringGetUnicode(field.stringValue()).countChar32()), '*');
  }
  return Text(field.stringValue());
}

void ShowPanels(const Dialog& dialog, std::ostream& out) {
  if (dialog.panels.empty()) {
    out << "no panels\n";
  }
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    panel->willShow();
    out << "panel " << Quoted(panel->panelName()) << " (" << Text(panel->panelKind()) << ")\n";
    ShowControls(panel->panelView(), out);
    ShowSummary(*panel.get(), out);
    panel->shouldHide();
  }
}

}  // namespace printdialog
