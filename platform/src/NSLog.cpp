// NSLog: the system log, plus the recent lines kept in the process for tests.
#include <syslog.h>

#include <deque>
#include <mutex>

#include "platform/Foundation/NSLog.h"

namespace {

// Enough for any test and bounded for a long-running dialog.
constexpr size_t kKeptLines = 1000;

struct Lines {
  std::mutex mutex;
  std::deque<std::string> lines;
};

Lines& Kept() {
  static auto* kept = new Lines();
  return *kept;
}

}  // namespace

void NSLogv(CFStringRef format, va_list arguments) {
  CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormatAndArguments(format, arguments));
  if (!text) {
    return;
  }
  std::string line = CFStringToStdString(text.get());
  syslog(LOG_USER | LOG_NOTICE, "%s", line.c_str());
  Lines& kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.lines.push_back(std::move(line));
  if (kept.lines.size() > kKeptLines) {
    kept.lines.pop_front();
  }
}

void NSLog(CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  NSLogv(format, arguments);
  va_end(arguments);
}

std::vector<std::string> NSLogCopyLines() {
  Lines& kept = Kept();
  std::lock_guard lock(kept.mutex);
  return {kept.lines.begin(), kept.lines.end()};
}

void NSLogClearLines() {
  Lines& kept = Kept();
  std::lock_guard lock(kept.mutex);
  kept.lines.clear();
}
