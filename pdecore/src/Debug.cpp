#include "pdecore/Debug.h"

OVDebug* OVDebug::Start(void*, CFStringRef) { return nullptr; }

void OVDebug::setTitle(void* id, CFStringRef newTitle) {
  mID = id;
  title = CFRef<CFStringRef>::retain(newTitle);
}

void _DebugLog(OVDebug*, CFStringRef, ...) {}

void _ErrorLog(OVDebug*, CFStringRef, ...) {}

void _LogEnd(OVDebug*) {}
