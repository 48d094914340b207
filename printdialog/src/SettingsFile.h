// The print settings file: the settings' data representation (an XML
// property list), read at the start of a run and written back at its end.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/PrintCore.h"

namespace printdialog {

// The XML that libplist writes for node (empty when it writes none).
std::string XMLOf(plist_t node);

// Calls visit(key, value) for every entry of the dictionary node.
template <class Visit>
void ForEachEntry(plist_t dictionary, Visit visit) {
  plist_dict_iter iterator = nullptr;
  plist_dict_new_iter(dictionary, &iterator);
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dictionary, iterator, &key, &value);
    if (key == nullptr) {
      break;
    }
    visit(key, value);
    std::free(key);
  }
  std::free(iterator);
}

// The largest settings file read; a bigger one is refused unread.
inline constexpr size_t kMaxSettingsFileSize = 1024 * 1024;

struct PlistFreer {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistFreer>;

// What a settings file held when it was read: its own property list, and
// the representation of the print settings read from it, which tells the
// entries the run left as they were from those it changed.
struct SettingsFileOrigin {
  PlistNode file;
  PlistNode asRead;
};

struct StoredSettings {
  CFRef<PMPrintSettings> settings;
  SettingsFileOrigin origin;  // empty for settings that were not read
};

// The print settings that bytes represent (new, with mutable containers)
// and where they came from; null settings when the bytes hold no print
// settings. Settings read can always be written back: the reader refuses
// what no representation could hold.
StoredSettings StoredSettingsFromBytes(std::span<const uint8_t> bytes);

// The bytes of a settings file holding the settings as they are now, with
// what the file they came from held: every entry the run left as it was
// read is written as the file had it (the platform's values have no date or
// UID, which libplist keeps), and every entry of the file that is not part
// of the settings' representation (written by something else) comes after
// the settings' own. Null when the settings have no representation.
CFRef<CFDataRef> StoredSettingsBytes(PMPrintSettings settings, const SettingsFileOrigin& origin);

// Reads the file at path into stored: new empty settings when there is no
// such file. The file is opened without waiting and read only when it is a
// regular file of at most kMaxSettingsFileSize bytes. The reason when it
// exists but cannot be read as print settings; stored is then unchanged.
[[nodiscard]] std::optional<std::string> ReadPrintSettingsFile(const std::string& path, StoredSettings& stored);

// Writes the settings with what their file held (StoredSettingsBytes) to
// path so that path holds the old file or the new one
// whole at any moment, and no other file holds the settings: the new file
// is made unnamed (O_TMPFILE) in path's folder, of mode 0600, written and
// synced, and only then given a name that is renamed over path at once.
// On a file system without unnamed files it is made named, beside path.
// A symbolic link at path stays, and the file it points to is replaced.
// The reason when that fails; path is then as it was.
[[nodiscard]] std::optional<std::string> WritePrintSettingsFile(const std::string& path, PMPrintSettings settings,
                                                                const SettingsFileOrigin& origin);

}  // namespace printdialog
