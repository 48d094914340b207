// The system log, with the recent lines kept in the process.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "platform/CoreFoundation.h"

// Writes the formatted line (CFStringCreateWithFormat syntax) to syslog
// (LOG_USER | LOG_NOTICE) and to the in-process list below. A format that
// does not format writes nothing.
void NSLog(CFStringRef format, ...);
void NSLogv(CFStringRef format, va_list arguments);
// The lines logged since the last clear (the most recent 1000), UTF-8.
std::vector<std::string> NSLogCopyLines();
void NSLogClearLines();
