// A pause in printdialog's save, for the kill -9 settings test alone: a
// library that the test preloads (LD_PRELOAD) into printdialog, so that the
// program and its save stay as they are. When printdialog renames its new
// settings file (FILE.printdialog-PID-..., named a moment ago) over the old
// one and QX_SAVE_PAUSE_DIR is set, the rename first leaves a mark, the
// file QX_SAVE_PAUSE_DIR/PID, waits 50 ms, takes the mark away, and only
// then renames. A kill that leaves the mark landed between the naming of
// the new file and the rename.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern "C" int rename(const char* from, const char* to) {
  using Rename = int (*)(const char*, const char*);
  static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  const char* marks = std::getenv("QX_SAVE_PAUSE_DIR");
  if (marks != nullptr && std::strstr(from, ".printdialog-") != nullptr) {
    const std::string mark = std::string(marks) + "/" + std::to_string(getpid());
    close(open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    const timespec pause{0, 50 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    unlink(mark.c_str());
  }
  return real(from, to);
}
