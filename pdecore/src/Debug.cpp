/*
 * Writes trace lines through NSLog when an environment variable turns tracing on. OVDebug::Start
 * opens a section, _DebugLog and _ErrorLog write lines under its title, and _LogEnd closes it.
 * With tracing off Start returns null, which the other functions accept, so callers need no test
 * of their own.
 */
#include "pdecore/Debug.h"

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Foundation.h"

namespace {

// One trace line: the mark, the kind ("> ", "< ", "ERROR " or nothing), the
// section's title followed by ": " when there is text, and the text.
void WriteLine(std::string_view kind, const OVDebug* section, CFStringRef text) {
  CFStringRef title = section != nullptr ? section->getTitle() : nullptr;
  const std::string head = std::string(kPDETraceMark) + std::string(kind);
  if (title == nullptr) {
    NSLog(CFSTR("%s%@"), head.c_str(), text != nullptr ? text : CFSTR(""));
  } else if (text == nullptr) {
    NSLog(CFSTR("%s%@"), head.c_str(), title);
  } else {
    // Title and text are arguments, not part of the format, so a percent sign in them is printed
    // as it stands.
    NSLog(CFSTR("%s%@: %@"), head.c_str(), title, text);
  }
}

void WriteFormatted(std::string_view kind, const OVDebug* section, CFStringRef format, va_list arguments) {
  // Tested before formatting to spare that work when tracing is off, which silences _ErrorLog as
  // well.
  if (!OVDebugIsEnabled() || format == nullptr) return;
  const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormatAndArguments(format, arguments));
  if (text) WriteLine(kind, section, text.get());
}

}  // namespace

bool OVDebugIsEnabled() {
  // Evaluated once per process, so later changes to the variable have no effect. "0" keeps tracing
  // off, while "no" turns it on.
  static const bool enabled = [] {
    const char* value = std::getenv(kPDETraceEnvironmentVariable);
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
  }();
  return enabled;
}

OVDebug* OVDebug::Start(void* id, CFStringRef title) {
  if (!OVDebugIsEnabled()) return nullptr;
  auto* section = new OVDebug();
  section->setTitle(id, title);
  WriteLine("> ", section, nullptr);
  return section;
}

void OVDebug::setTitle(void* id, CFStringRef newTitle) {
  mID = id;
  title = CFRef<CFStringRef>::retain(newTitle);
}

void _DebugLog(OVDebug* section, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted("", section, format, arguments);
  va_end(arguments);
}

void _ErrorLog(OVDebug* section, CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted("ERROR ", section, format, arguments);
  va_end(arguments);
}

void _LogEnd(OVDebug* section) {
  if (section == nullptr) return;
  WriteLine("< ", section, nullptr);
  // Gives up the section, so the caller must not use the pointer after _LogEnd.
  section->release();
}
