/*
 * Picks a directory for saved copies and writes a text there as a new file, synced before its path
 * is returned. SaveCopy makes the directory when needed, takes the name from UtcStamp and passes
 * the descriptor to WriteAll; an empty path means that there is no copy.
 */
#include "SavedCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace qx210admin {
namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &parts);
  return stamp;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written <= 0) {
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return fsync(fd) == 0;
}

}  // namespace

std::filesystem::path DefaultSaveDir() {
  // A relative or empty value is passed over, so the result does not depend on the working
  // directory.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::filesystem::path{state} / "qx210-admin";
  }
  if (const char* home = std::getenv("HOME"); home && *home == '/') {
    return std::filesystem::path{home} / ".local/state/qx210-admin";
  }
  return {};
}

std::filesystem::path SaveCopy(const std::filesystem::path& dir, std::string_view text, std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_directory(dir, failure)) {
    std::filesystem::create_directories(dir.parent_path(), failure);
    // EEXIST is accepted because the directory may have appeared since the test above.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
      error = dir.string() + ": " + std::strerror(errno);
      return {};
    }
  }
  const std::string stem = "cupsd.conf." + UtcStamp();
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::filesystem::path path = dir / (attempt == 1 ? stem : stem + "-" + std::to_string(attempt));
    // O_EXCL refuses a name that exists, so no earlier copy is overwritten; a second copy within
    // the same second gets the suffix -2.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
      continue;
    }
    if (fd < 0) {
      error = path.string() + ": " + std::strerror(errno);
      return {};
    }
    // The umask can take bits from the mode given to open, but not from fchmod's.
    const bool written = fchmod(fd, 0600) == 0 && WriteAll(fd, text);
    const int saved_errno = errno;
    // close stands first so that it also runs after a failed write.
    if (close(fd) != 0 || !written) {
      error = path.string() + ": " + std::strerror(saved_errno);
      unlink(path.c_str());
      return {};
    }
    return path;
  }
  error = dir.string() + ": no free name for the copy";
  return {};
}

}  // namespace qx210admin
