#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace printdialog {
namespace {

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// The whole file, or the reason it cannot be read; nothing for a file that
// does not exist.
std::optional<std::string> ReadFile(const std::string& path, std::vector<uint8_t>& bytes, bool& exists) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  exists = fd >= 0 || errno != ENOENT;
  if (fd < 0) {
    return exists ? std::optional(SystemError("cannot open " + path)) : std::nullopt;
  }
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      std::string reason = SystemError("cannot read " + path);
      close(fd);
      return reason;
    }
    if (got == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(fd);
  return std::nullopt;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

// The file that path names: a symbolic link is written through, so that
// the link stays and the file it points to gets the settings.
std::string FileOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
  return error ? path : file.string();
}

}  // namespace

CFRef<PMPrintSettings> PrintSettingsFromBytes(std::span<const uint8_t> bytes) {
  auto data = CFRef<CFDataRef>::adopt(CFDataCreate(bytes.data(), static_cast<CFIndex>(bytes.size())));
  PMPrintSettings made = nullptr;
  if (PMPrintSettingsCreateWithDataRepresentation(data.get(), &made) != noErr) {
    return nullptr;
  }
  return CFRef<PMPrintSettings>::adopt(made);
}

std::optional<std::string> ReadPrintSettingsFile(const std::string& path, CFRef<PMPrintSettings>& settings) {
  std::vector<uint8_t> bytes;
  bool exists = false;
  if (std::optional<std::string> reason = ReadFile(path, bytes, exists)) {
    return reason;
  }
  if (!exists) {
    PMPrintSettings fresh = nullptr;
    if (PMCreatePrintSettings(&fresh) != noErr) {
      return "cannot make print settings";
    }
    settings = CFRef<PMPrintSettings>::adopt(fresh);
    return std::nullopt;
  }
  CFRef<PMPrintSettings> read = PrintSettingsFromBytes(bytes);
  if (!read) {
    return path + " does not hold print settings (an XML property list written by printdialog)";
  }
  settings = std::move(read);
  return std::nullopt;
}

std::optional<std::string> WritePrintSettingsFile(const std::string& path, PMPrintSettings settings) {
  CFDataRef made = nullptr;
  if (PMPrintSettingsCreateDataRepresentation(settings, &made, kPMDataFormatXMLDefault) != noErr) {
    return "the print settings cannot be written as a property list";
  }
  auto data = CFRef<CFDataRef>::adopt(made);
  // mkstemp makes the file with mode 0600, in the folder of the file so
  // that the rename stays on one file system.
  const std::string file = FileOf(path);
  std::string temporary = file + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    return SystemError("cannot create a file beside " + path);
  }
  const bool written =
      WriteAll(fd, CFDataGetBytePtr(data.get()), static_cast<size_t>(CFDataGetLength(data.get()))) && fsync(fd) == 0;
  std::optional<std::string> reason;
  if (!written) {
    reason = SystemError("cannot write " + temporary);
  }
  if (close(fd) != 0 && !reason) {
    reason = SystemError("cannot write " + temporary);
  }
  if (!reason && rename(temporary.c_str(), file.c_str()) != 0) {
    reason = SystemError("cannot rename " + temporary + " to " + file);
  }
  if (reason) {
    unlink(temporary.c_str());
  }
  return reason;
}

}  // namespace printdialog
