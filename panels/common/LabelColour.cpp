/*
 * Chooses a label's text colour from its enabled state first and the user's interface style
 * second, reading the style afresh whenever an enabled label is coloured.
 */
#include "LabelColour.h"

#include "platform/Foundation.h"
#include "pdecore/ControlConstants.h"

namespace {

bool IsDarkAppearance() {
  CFStringRef style =
      NSUserDefaults::standardUserDefaults()->stringForKey(CFStringMakeConstant(kAppleInterfaceStyleKey));
  // A missing style setting counts as not dark.
  return style != nullptr && CFEqual(style, CFStringMakeConstant(kAppleInterfaceStyleDark));
}

}  // namespace

const NSColor* LabelColour(bool enabled) {
  if (!enabled) {
    return NSColor::grayColor();
  }
  return IsDarkAppearance() ? NSColor::whiteColor() : NSColor::blackColor();
}

void SetLabelColour(NSTextField* label, bool enabled) { send(label, &NSTextField::setTextColor, LabelColour(enabled)); }
