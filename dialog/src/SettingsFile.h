// The print settings file: the settings' data representation (an XML
// property list), read at the start of a run and written back at its end.
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/PrintCore.h"

namespace printdialog {

// The largest settings file read; a bigger one is refused unread.
inline constexpr size_t kMaxSettingsFileSize = 1024 * 1024;

struct PlistFreer {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistFreer>;

// What a settings file holds: the print settings, and the entries of the
// file that are not part of their representation (written by something
// else), kept as libplist read them (every property-list type, dates
// included) to be written back unchanged.
struct StoredSettings {
  CFRef<PMPrintSettings> settings;
  PlistNode otherEntries;  // a dictionary; null when there are none
};

// The print settings that bytes represent (new, with mutable containers)
// and the file's other entries; null settings when the bytes hold no print
// settings. Settings read can always be written back: the reader refuses
// what no representation could hold.
StoredSettings StoredSettingsFromBytes(std::span<const uint8_t> bytes);

// The bytes of a settings file holding the settings and, after them, the
// other entries, each written as libplist writes it (as it came when it
// came in that form); where an entry of the settings' representation has
// the name of another entry, the settings' wins. Null when the settings
// have no representation.
CFRef<CFDataRef> StoredSettingsBytes(PMPrintSettings settings, plist_t otherEntries);

// Reads the file at path into stored: new empty settings when there is no
// such file. The file is opened without waiting and read only when it is a
// regular file of at most kMaxSettingsFileSize bytes. The reason when it
// exists but cannot be read as print settings; stored is then unchanged.
[[nodiscard]] std::optional<std::string> ReadPrintSettingsFile(const std::string& path, StoredSettings& stored);

// Writes the settings and the other entries to path so that path holds the old file or the new one
// whole at any moment, and no other file holds the settings: the new file
// is made unnamed (O_TMPFILE) in path's folder, of mode 0600, written and
// synced, and only then given a name that is renamed over path at once.
// On a file system without unnamed files it is made named, beside path.
// A symbolic link at path stays, and the file it points to is replaced.
// The reason when that fails; path is then as it was.
[[nodiscard]] std::optional<std::string> WritePrintSettingsFile(const std::string& path, PMPrintSettings settings,
                                                                plist_t otherEntries);

}  // namespace printdialog
