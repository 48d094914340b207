// Modal alerts. Nothing is drawn: the host decides how an alert is answered
// (a handler it sets), and every alert run is recorded so that tests and the
// host can read what was shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// The answers of runModal: which button closed the alert.
inline constexpr CFIndex NSAlertDefaultReturn = 1;
inline constexpr CFIndex NSAlertAlternateReturn = 0;
inline constexpr CFIndex NSAlertOtherReturn = -1;

// What one run of an alert showed and how it was answered (UTF-8 texts; a
// button that was not given is "").
struct NSAlertRecord {
  std::string messageText;
  std::string informativeText;
  std::string defaultButton;
  std::string alternateButton;
  std::string otherButton;
  CFIndex response;
};

class QX_PLATFORM_API NSAlert : public NSObject {
 public:
  // Answers an alert being run: one of the three returns above.
  using ModalHandler = std::function<CFIndex(const NSAlert& alert)>;

  NSAlert();

  // The registered class "NSAlert".
  static const NSClass* classObject();

  // A new alert. A null message shows ""; a null default button is "OK";
  // null alternate and other buttons are not shown. The informative text is
  // the format filled with the arguments (CFStringCreateWithFormat), "" for
  // a null format.
  static CFRef<NSAlert*> alertWithMessageText(CFStringRef message, CFStringRef defaultButton,
                                              CFStringRef alternateButton, CFStringRef otherButton,
                                              CFStringRef informativeTextWithFormat, ...);

  CFStringRef messageText() const { return messageText_.get(); }
  CFStringRef informativeText() const { return informativeText_.get(); }
  CFStringRef defaultButton() const { return defaultButton_.get(); }
  CFStringRef alternateButton() const { return alternateButton_.get(); }  // null when not shown
  CFStringRef otherButton() const { return otherButton_.get(); }          // null when not shown

  // Shows the alert and returns when it is closed: the host's handler
  // answers, or without one the default button. The run is recorded.
  CFIndex runModal();

  // The host's answer to every later alert; an empty handler restores the
  // default button.
  static void setModalHandler(ModalHandler handler);
  // The alerts run so far, oldest first, and the way to forget them.
  static std::vector<NSAlertRecord> copyShownAlerts();
  static void clearShownAlerts();

 private:
  CFRef<CFStringRef> messageText_;
  CFRef<CFStringRef> informativeText_;
  CFRef<CFStringRef> defaultButton_;
  CFRef<CFStringRef> alternateButton_;
  CFRef<CFStringRef> otherButton_;
};
