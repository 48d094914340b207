/*
 * Builds alerts and "runs" them without drawing anything: a handler installed by the host chooses
 * the response, and each completed run is added to a process-wide record. The handler and the
 * record share one mutex, which is released while the handler runs. Install the handler before
 * running an alert, since a run uses the handler it finds at its start.
 */
#include <cstdarg>
#include <mutex>

#include "AppKitSupport.h"
#include "platform/AppKit/NSAlert.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSAlert::classObject();

// The host's handler and the record of alerts run, process-wide.
struct AlertState {
  // Guards both fields below. It is not recursive, so no host code may be called while it is held.
  std::mutex mutex;
  NSAlert::ModalHandler handler;
  std::vector<NSAlertRecord> shown;
};

AlertState& TheAlertState() {
  // Never deleted, so alerts can still run during static destruction.
  static auto* state = new AlertState();
  return *state;
}

// Keeps null as null, so that a button that was not asked for differs from one with an empty
// title.
CFRef<CFStringRef> copyOrNull(CFStringRef string) {
  return string == nullptr ? nullptr : CFRef<CFStringRef>::adopt(CFStringCreateCopy(string));
}
}  // namespace

const NSClass* NSAlert::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSAlert>("NSAlert", NSClassFromString("NSObject"),
                                                                   {"runModal", "messageText", "informativeText"});
  return cls;
}

NSAlert::NSAlert()
    : messageText_(appkit::copyOrEmpty(nullptr)),
      informativeText_(appkit::copyOrEmpty(nullptr)),
      defaultButton_(CFRef<CFStringRef>::retain(CFSTR("OK"))) {
  setClass(classObject());
}

CFRef<NSAlert*> NSAlert::alertWithMessageText(CFStringRef message, CFStringRef defaultButton,
                                              CFStringRef alternateButton, CFStringRef otherButton,
                                              CFStringRef informativeTextWithFormat, ...) {
  CFRef<NSAlert*> alert = CFRef<NSAlert*>::adopt(new NSAlert());
  alert->messageText_ = appkit::copyOrEmpty(message);
  // A null title leaves the "OK" set by the constructor, so the default button always has a title
  // source, unlike the other two.
  if (defaultButton != nullptr) {
    alert->defaultButton_ = copyOrNull(defaultButton);
  }
  alert->alternateButton_ = copyOrNull(alternateButton);
  alert->otherButton_ = copyOrNull(otherButton);
  if (informativeTextWithFormat != nullptr) {
    va_list arguments;
    va_start(arguments, informativeTextWithFormat);
    // The formatted string is a temporary, released at the end of this statement, after its text
    // has been taken over.
    alert->informativeText_ = appkit::copyOrEmpty(
        CFRef<CFStringRef>::adopt(CFStringCreateWithFormatAndArguments(informativeTextWithFormat, arguments)).get());
    va_end(arguments);
  }
  return alert;
}

// Without a handler the answer is NSAlertDefaultReturn.
CFIndex NSAlert::runModal() {
  AlertState& state = TheAlertState();
  ModalHandler handler;
  {
    std::lock_guard lock(state.mutex);
    handler = state.handler;
  }
  // The handler runs unlocked: it may look at the record or run an alert.
  const CFIndex response = handler ? handler(*this) : NSAlertDefaultReturn;
  // Recorded only after the handler returns, because the record includes the response. An alert
  // run from inside the handler therefore comes before the outer one, and a handler that throws
  // leaves no entry.
  std::lock_guard lock(state.mutex);
  state.shown.push_back(NSAlertRecord{CFStringToStdString(messageText()), CFStringToStdString(informativeText()),
                                      CFStringToStdString(defaultButton()), CFStringToStdString(alternateButton()),
                                      CFStringToStdString(otherButton()), response});
  return response;
}

// An empty handler restores the default response. A run already under way keeps its own copy of
// the former handler.
void NSAlert::setModalHandler(ModalHandler handler) {
  AlertState& state = TheAlertState();
  std::lock_guard lock(state.mutex);
  state.handler = std::move(handler);
}

// Returns a snapshot; later runs and clearing do not affect it.
std::vector<NSAlertRecord> NSAlert::copyShownAlerts() {
  AlertState& state = TheAlertState();
  std::lock_guard lock(state.mutex);
  return state.shown;
}

void NSAlert::clearShownAlerts() {
  AlertState& state = TheAlertState();
  std::lock_guard lock(state.mutex);
  state.shown.clear();
}
