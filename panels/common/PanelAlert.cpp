/*
 * Makes the message for an empty entry from a bundle's strings table, and shows a message in a
 * modal alert. The two steps are separate, so a caller can show a text of its own when no message
 * comes back.
 */
#include "PanelAlert.h"

#include "PanelConstants.h"
#include "platform/AppKit/NSAlert.h"
#include "platform/Foundation.h"

void PanelShowAlert(CFStringRef message) {
  CFRef<NSAlert*> alert = NSAlert::alertWithMessageText(message, nullptr, nullptr, nullptr, CFSTR(""));
  alert->runModal();
}

CFStringRef PanelCopyEmptyEntryMessage(CFStringRef bundleIdentifier, CFStringRef actionKey, CFStringRef itemKey,
                                       bool LoadTiming) {
  NSBundle* bundle = NSBundle::bundleWithIdentifier(bundleIdentifier);
  if (bundle == nullptr) {
    // Null means that no message could be made; a string returned below is the caller's to
    // release.
    return nullptr;
  }
  CFStringRef item = bundle->localizedStringForKey(itemKey, nullptr, nullptr);
  CFStringRef action = bundle->localizedStringForKey(actionKey, nullptr, nullptr);
  if (LoadTiming) {
    // This format takes three arguments, item, action, item; the one below takes action, then
    // item.
    CFStringRef format = bundle->localizedStringForKey(CFStringMakeConstant(kStringKeyEmptyAlert), nullptr, nullptr);
    return CFStringCreateWithFormat(format, item, action, item);
  }
  CFStringRef format =
      bundle->localizedStringForKey(CFStringMakeConstant(kStringKeyEmptyAlertOnChange), nullptr, nullptr);
  return CFStringCreateWithFormat(format, action, item);
}
