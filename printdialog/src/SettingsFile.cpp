#include "SettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <vector>

#include "Descriptors.h"

namespace printdialog {

// The XML that libplist writes for node.
std::string XMLOf(plist_t node) {
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node, &xml, &length);
  std::string text = xml != nullptr ? std::string(xml, length) : std::string();
  plist_to_xml_free(xml);
  return text;
}

namespace {

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// At most limit + 1 bytes of fd, or the reason they cannot be read.
std::optional<std::string> ReadUpTo(int fd, size_t limit, std::vector<uint8_t>& bytes, const std::string& path) {
  uint8_t buffer[65536];
  while (bytes.size() <= limit) {
    const ssize_t got = read(fd, buffer, std::min(sizeof buffer, limit + 1 - bytes.size()));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return SystemError("cannot read " + path);
    }
    if (got == 0) {
      break;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return std::nullopt;
}

// The whole file, or the reason it is not read; nothing for a file that
// does not exist. Opening does not wait (a FIFO would wait for a writer),
// and only a regular file of at most kMaxSettingsFileSize bytes is read.
std::optional<std::string> ReadFile(const std::string& path, std::vector<uint8_t>& bytes, bool& exists) {
  FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  exists = fd.get() >= 0 || errno != ENOENT;
  if (fd.get() < 0) {
    return exists ? std::optional(SystemError("cannot open " + path)) : std::nullopt;
  }
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) {
    return SystemError("cannot read " + path);
  }
  if (!S_ISREG(info.st_mode)) {
    return path + " is not a regular file (but a folder, a pipe, a device or a socket) and was not read";
  }
  const std::string tooBig = path + " is over 1 MiB, more than print settings take, and was not read";
  if (static_cast<uintmax_t>(info.st_size) > kMaxSettingsFileSize) {
    return tooBig;
  }
  if (std::optional<std::string> reason = ReadUpTo(fd.get(), kMaxSettingsFileSize, bytes, path)) {
    return reason;
  }
  return bytes.size() > kMaxSettingsFileSize ? std::optional(tooBig) : std::nullopt;
}

// The file that path names: a symbolic link is written through, so that
// the link stays and the file it points to gets the settings.
std::string FileOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
  return error ? path : file.string();
}

std::string FolderOf(const std::string& file) {
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  return folder.empty() ? "." : folder.string();
}

// While a new file is put in place it has a name of its own beside file:
// file's name, this marker, the writing process's id, "-" and a random part,
// so that a later run can tell one left by a process that died from one in
// use.
constexpr std::string_view kNewFileMarker = ".printdialog-";

std::string FreshNameBeside(const std::string& file) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string name = file + std::string(kNewFileMarker) + std::to_string(getpid()) + "-";
  for (int i = 0; i < 10; ++i) {
    name += kLetters[random() % (sizeof kLetters - 1)];
  }
  return name;
}

// The process that wrote the new file of that name, or 0 when it is no such
// name.
pid_t WriterOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return 0;
  }
  name.remove_prefix(prefix.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  return error == std::errc() && end != name.data() + name.size() && *end == '-' ? pid : 0;
}

// Removes the new files that printdialog runs killed while they put one in
// place left beside file. A kill in the instant between naming the new file
// and renaming it over file leaves it; nothing can name a file and replace
// another with it at once.
void RemoveLeftovers(const std::string& file) {
  const std::string prefix = std::filesystem::path(file).filename().string() + std::string(kNewFileMarker);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(file), error)) {
    const pid_t writer = WriterOf(entry.path().filename().string(), prefix);
    if (writer > 0 && kill(writer, 0) != 0 && errno == ESRCH) {
      unlink(entry.path().c_str());
    }
  }
}

// Gives the unnamed file fd a name beside file: through /proc/self/fd, or
// with AT_EMPTY_PATH where /proc is not mounted. The name, or nothing.
std::optional<std::string> LinkIn(int fd, const std::string& file) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = FreshNameBeside(file);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno == ENOENT && linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
      return name;
    }
    if (errno != EEXIST) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The new file: unnamed where the file system allows it, else named from
// the start (the name in temporary).
int MakeNewFile(const std::string& file, std::string& temporary) {
  int fd = open(FolderOf(file).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
    return fd;
  }
  for (int attempt = 0; attempt < 16; ++attempt) {
    temporary = FreshNameBeside(file);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    temporary.clear();
  }
  return fd;
}

// Settles the rename in the folder, so that a crash of the machine keeps it.
void SyncFolder(const std::string& file) {
  FileDescriptor folder(open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) {
    fsync(folder.get());
  }
}

std::optional<std::string> WriteFile(const std::string& path, CFDataRef data) {
  const std::string file = FileOf(path);
  RemoveLeftovers(file);
  std::string temporary;
  const FileDescriptor fd(MakeNewFile(file, temporary));
  if (fd.get() < 0) {
    return SystemError("cannot create a file beside " + path);
  }
  std::optional<std::string> reason;
  if (fchmod(fd.get(), 0600) != 0 ||
      !WriteAll(fd.get(), CFDataGetBytePtr(data), static_cast<size_t>(CFDataGetLength(data))) || fsync(fd.get()) != 0) {
    reason = SystemError("cannot write the settings beside " + path);
  }
  if (!reason && temporary.empty()) {
    if (std::optional<std::string> name = LinkIn(fd.get(), file)) {
      temporary = *name;
    } else {
      reason = SystemError("cannot give the new settings file a name beside " + path);
    }
  }
  // The rename follows the naming at once: the new file is whole and synced
  // already.
  if (!reason && rename(temporary.c_str(), file.c_str()) != 0) {
    reason = SystemError("cannot rename " + temporary + " to " + file);
  }
  if (reason && !temporary.empty()) {
    unlink(temporary.c_str());
  }
  if (!reason) {
    SyncFolder(file);
  }
  return reason;
}

PlistNode PlistOf(const uint8_t* bytes, size_t length) {
  plist_t node = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(bytes), static_cast<uint32_t>(length), &node);
  PlistNode owned(node);
  return plist_get_node_type(node) == PLIST_DICT ? std::move(owned) : PlistNode();
}

PlistNode PlistOf(CFDataRef data) {
  return PlistOf(CFDataGetBytePtr(data), static_cast<size_t>(CFDataGetLength(data)));
}

CFRef<CFDataRef> RepresentationOf(PMPrintSettings settings) {
  CFDataRef made = nullptr;
  if (PMPrintSettingsCreateDataRepresentation(settings, &made, kPMDataFormatXMLDefault) != noErr) {
    return {};
  }
  return CFRef<CFDataRef>::adopt(made);
}

// Whether two nodes hold the same values (dictionaries in any order).
bool SameNode(plist_t a, plist_t b) {
  const plist_type type = plist_get_node_type(a);
  if (type != plist_get_node_type(b)) {
    return false;
  }
  if (type == PLIST_DICT) {
    bool same = plist_dict_get_size(a) == plist_dict_get_size(b);
    ForEachEntry(a, [&](const char* key, plist_t value) {
      same = same && SameNode(value, plist_dict_get_item(b, key));
    });
    return same;
  }
  if (type == PLIST_ARRAY) {
    const uint32_t size = plist_array_get_size(a);
    bool same = size == plist_array_get_size(b);
    for (uint32_t i = 0; same && i < size; ++i) {
      same = SameNode(plist_array_get_item(a, i), plist_array_get_item(b, i));
    }
    return same;
  }
  return XMLOf(a) == XMLOf(b);
}

// Puts into now, the dictionary of the settings' representation at the end
// of the run, what the file's dictionary held: an entry the run left as it
// was read as the file had it, and an entry that was no part of the
// representation read.
void KeepFromFile(plist_t now, plist_t read, plist_t file) {
  std::vector<std::string> keys;
  ForEachEntry(now, [&](const char* key, plist_t) { keys.emplace_back(key); });
  for (const std::string& key : keys) {
    plist_t current = plist_dict_get_item(now, key.c_str());
    plist_t wasRead = plist_dict_get_item(read, key.c_str());
    plist_t inFile = plist_dict_get_item(file, key.c_str());
    if (wasRead == nullptr || inFile == nullptr) {
      continue;
    }
    if (SameNode(current, wasRead)) {
      plist_dict_set_item(now, key.c_str(), plist_copy(inFile));
    } else if (plist_get_node_type(current) == PLIST_DICT && plist_get_node_type(wasRead) == PLIST_DICT &&
               plist_get_node_type(inFile) == PLIST_DICT) {
      KeepFromFile(current, wasRead, inFile);
    }
  }
  ForEachEntry(file, [&](const char* key, plist_t value) {
    if (plist_dict_get_item(read, key) == nullptr && plist_dict_get_item(now, key) == nullptr) {
      plist_dict_set_item(now, key, plist_copy(value));
    }
  });
}

}  // namespace

StoredSettings StoredSettingsFromBytes(std::span<const uint8_t> bytes) {
  auto data = CFRef<CFDataRef>::adopt(CFDataCreate(bytes.data(), static_cast<CFIndex>(bytes.size())));
  PMPrintSettings made = nullptr;
  if (PMPrintSettingsCreateWithDataRepresentation(data.get(), &made) != noErr) {
    return {};
  }
  StoredSettings stored{CFRef<PMPrintSettings>::adopt(made), {}};
  // The platform has read these bytes as a property list already, with its
  // guards against what libplist cannot take.
  CFRef<CFDataRef> representation = RepresentationOf(stored.settings.get());
  PlistNode file = PlistOf(bytes.data(), bytes.size());
  PlistNode asRead = representation ? PlistOf(representation.get()) : PlistNode();
  if (file && asRead) {
    stored.origin = SettingsFileOrigin{std::move(file), std::move(asRead)};
  }
  return stored;
}

CFRef<CFDataRef> StoredSettingsBytes(PMPrintSettings settings, const SettingsFileOrigin& origin) {
  CFRef<CFDataRef> representation = RepresentationOf(settings);
  if (!representation || !origin.file || !origin.asRead) {
    return representation;
  }
  PlistNode root = PlistOf(representation.get());
  if (!root) {
    return {};
  }
  KeepFromFile(root.get(), origin.asRead.get(), origin.file.get());
  const std::string xml = XMLOf(root.get());
  return CFRef<CFDataRef>::adopt(
      CFDataCreate(reinterpret_cast<const uint8_t*>(xml.data()), static_cast<CFIndex>(xml.size())));
}

std::optional<std::string> ReadPrintSettingsFile(const std::string& path, StoredSettings& stored) {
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
    stored = StoredSettings{CFRef<PMPrintSettings>::adopt(fresh), {}};
    return std::nullopt;
  }
  StoredSettings read = StoredSettingsFromBytes(bytes);
  if (!read.settings) {
    return path + " does not hold print settings (an XML property list written by printdialog)";
  }
  stored = std::move(read);
  return std::nullopt;
}

std::optional<std::string> WritePrintSettingsFile(const std::string& path, PMPrintSettings settings,
                                                  const SettingsFileOrigin& origin) {
  CFRef<CFDataRef> data = StoredSettingsBytes(settings, origin);
  if (!data) {
    return "the print settings cannot be written as a property list";
  }
  return WriteFile(path, data.get());
}

}  // namespace printdialog
