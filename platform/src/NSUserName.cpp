// The names of the user running the process.
#include <pwd.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/Foundation/NSUserName.h"

namespace {

struct Names {
  CFRef<CFStringRef> user;
  CFRef<CFStringRef> full;
};

// The names from the password database; a user without an entry is shown
// by number, so the names are never null.
Names SystemNames() {
  uid_t uid = geteuid();
  std::string user = "uid" + std::to_string(uid);
  std::string full;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    user = found->pw_name != nullptr ? found->pw_name : user;
    std::string gecos = found->pw_gecos != nullptr ? found->pw_gecos : "";
    full = gecos.substr(0, gecos.find(','));
  }
  auto make = [](const std::string& text, const std::string& fallback) {
    CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(text));
    if (!string || text.empty()) {
      string = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(fallback));
    }
    return string;
  };
  CFRef<CFStringRef> userName = make(user, "uid" + std::to_string(uid));
  CFRef<CFStringRef> fullName = make(full, CFStringToStdString(userName.get()));
  return Names{userName, fullName};
}

struct Current {
  std::mutex mutex;
  Names system = SystemNames();
  Names shown = system;
  // Names handed out stay valid after a replacement: tests may still hold them.
  std::vector<Names> replaced;
};

Current& TheNames() {
  static auto* names = new Current();
  return *names;
}

}  // namespace

CFStringRef NSUserName() {
  Current& names = TheNames();
  std::lock_guard lock(names.mutex);
  return names.shown.user.get();
}

CFStringRef NSFullUserName() {
  Current& names = TheNames();
  std::lock_guard lock(names.mutex);
  return names.shown.full.get();
}

void NSSetUserNamesForTesting(CFStringRef userName, CFStringRef fullName) {
  Current& names = TheNames();
  std::lock_guard lock(names.mutex);
  names.replaced.push_back(names.shown);
  names.shown.user = userName != nullptr ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(userName)) : names.system.user;
  names.shown.full = fullName != nullptr ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(fullName)) : names.system.full;
}
