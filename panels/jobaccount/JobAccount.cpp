/*
 * Passes the panel's alerts and empty-entry messages on to the helpers of PanelAlert.h, adding
 * nothing of its own.
 */
#include "JobAccount.h"

#include "PanelAlert.h"

void JobAccount::showAlert(CFStringRef message) { PanelShowAlert(message); }

CFStringRef JobAccount::JobAccountEmptyAlert(CFStringRef bundleIdentifier, CFStringRef actionkey, CFStringRef itemkey,
                                             Boolean LoadTiming) {
  return PanelCopyEmptyEntryMessage(bundleIdentifier, actionkey, itemkey, LoadTiming);
}
