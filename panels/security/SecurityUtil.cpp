/*
 * Forwards both alert calls, arguments unchanged, to the shared panel functions, so no alert logic
 * or state is kept here.
 */
#include "SecurityUtil.h"

#include "PanelAlert.h"

void SecurityUtil::showAlert(CFStringRef message) { PanelShowAlert(message); }

CFStringRef SecurityUtil::SecurityEmptyAlert(CFStringRef bundleIdentifier, CFStringRef actionkey, CFStringRef itemkey,
                                             Boolean LoadTiming) {
  return PanelCopyEmptyEntryMessage(bundleIdentifier, actionkey, itemkey, LoadTiming);
}
