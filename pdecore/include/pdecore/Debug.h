// The core's trace facility. Longer operations open a section on entry,
// report progress and failures to it, and end it on every way out:
//
//   OVDebug* trace = OVDebug::Start(nullptr, CFSTR("Operation()"));
//   _DebugLog(trace, CFSTR("count = %d"), count);
//   _LogEnd(trace);
//
// The facility is silent unless the environment variable QX_PDE_TRACE,
// read once when the facility is first used, is set to anything but "" or
// "0". Silent, Start makes no section and answers null, and the log
// functions do nothing with any handle. Switched on, every section and line
// goes to the system log (NSLog), one line each, marked "[PDE trace]":
//
//   [PDE trace] > UpdateUIConstraintsPPDArgument()
//   [PDE trace] UpdateUIConstraintsPPDImplementArgument(): iCstCount =2
//   [PDE trace] ERROR UIConstraintsPPDFinalize(): Invalid Parameter
//   [PDE trace] related control cid=450
//   [PDE trace] < UpdateUIConstraintsPPDArgument()
//
// (a line given no section has no title). Messages that must reach the
// system log in every case are written with NSLog where they arise.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// The environment variable that switches tracing on.
inline constexpr char kPDETraceEnvironmentVariable[] = "QX_PDE_TRACE";
// What every trace line starts with.
inline constexpr char kPDETraceMark[] = "[PDE trace] ";

// One traced section of work: the traced operation's title and the opaque
// pointer its caller gave.
class OVDebug : public NSObject {
 public:
  // Opens a section for (id, title): with tracing on a new section (+1,
  // given back by _LogEnd) and its opening line; otherwise null.
  static OVDebug* Start(void* id, CFStringRef title);

  CFStringRef getTitle() const { return title.get(); }
  void* getID() const { return mID; }
  void setTitle(void* id, CFStringRef newTitle);

 private:
  CFRef<CFStringRef> title;
  void* mID = nullptr;
};

// Whether tracing is on (QX_PDE_TRACE, read once).
bool OVDebugIsEnabled();

// Progress and failure lines of a section (which may be null), in the
// platform's format syntax ("%d", "%s", "%@").
void _DebugLog(OVDebug* section, CFStringRef format, ...);
void _ErrorLog(OVDebug* section, CFStringRef format, ...);
// Ends a section with its closing line and gives it back; section may be
// null.
void _LogEnd(OVDebug* section);
