// printdialog's reading of a settings file: any bytes give print settings
// or nothing, never a crash; settings that were read write back as a file
// that reads again, with the file's other entries (those that are not part
// of the settings' representation) written as they were read.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "SettingsFile.h"

namespace {

using printdialog::XMLOf;

// The file's entries that are not part of the settings' representation,
// by name, each as libplist writes it.
std::map<std::string, std::string> OtherEntries(const printdialog::SettingsFileOrigin& origin) {
  std::map<std::string, std::string> entries;
  if (!origin.file || !origin.asRead) {
    return entries;
  }
  printdialog::ForEachEntry(origin.file.get(), [&](const char* key, plist_t value) {
    if (plist_dict_get_item(origin.asRead.get(), key) == nullptr) {
      entries[key] = XMLOf(value);
    }
  });
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const printdialog::StoredSettings stored = printdialog::StoredSettingsFromBytes(std::span(data, size));
  if (!stored.settings) {
    return 0;
  }
  CFRef<CFDataRef> written = printdialog::StoredSettingsBytes(stored.settings.get(), stored.origin);
  if (!written) {
    std::abort();
  }
  const std::span bytes(CFDataGetBytePtr(written.get()), static_cast<size_t>(CFDataGetLength(written.get())));
  const printdialog::StoredSettings again = printdialog::StoredSettingsFromBytes(bytes);
  if (!again.settings || OtherEntries(again.origin) != OtherEntries(stored.origin)) {
    std::abort();
  }
  return 0;
}
