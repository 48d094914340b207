// The core's trace facility. Longer operations open a section on entry,
// report progress and failures to it, and end it on every way out:
//
//   OVDebug* trace = OVDebug::Start(nullptr, CFSTR("Operation()"));
//   _DebugLog(trace, CFSTR("count = %d"), count);
//   _LogEnd(trace);
//
// The facility is silent: Start makes no section and answers null, and the
// log functions do nothing with any handle. Messages that must reach the
// system log are written with NSLog where they arise.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// One traced section of work: the traced operation's title and the opaque
// pointer its caller gave.
class OVDebug : public NSObject {
 public:
  // Opens a section for (id, title); in this system no section is made and
  // the result is null.
  static OVDebug* Start(void* id, CFStringRef title);

  CFStringRef getTitle() const { return title.get(); }
  void* getID() const { return mID; }
  void setTitle(void* id, CFStringRef newTitle);

 private:
  CFRef<CFStringRef> title;
  void* mID = nullptr;
};

// Progress and failure lines of a section, in the platform's format syntax
// ("%d", "%s", "%@"); both are silent.
void _DebugLog(OVDebug* section, CFStringRef format, ...);
void _ErrorLog(OVDebug* section, CFStringRef format, ...);
// Ends a section; section may be null.
void _LogEnd(OVDebug* section);
