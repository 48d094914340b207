// printdialog's reading of a settings file: any bytes give print settings
// or nothing, never a crash; settings that were read write back as a file
// that reads again, with the file's other entries (those that are not part
// of the settings' representation) kept as libplist read them. A value that
// libplist reads leniently (a malformed <date> or <data>) is written as
// libplist writes the value it read, which need not read back as that value
// (a date before year 1 is written in a form that reads as another date):
// each entry of the file written back reads as libplist's own writing of
// the value read from the input reads.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

#include "SettingsFile.h"

namespace {

using printdialog::XMLOf;

// The XML of what libplist reads back of its own writing of value.
std::string ReadBack(plist_t value) {
  const std::string xml = XMLOf(value);
  plist_t node = nullptr;
  plist_from_memory(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  const printdialog::PlistNode owned(node);
  return node != nullptr ? XMLOf(node) : std::string();
}

// The file's entries that are not part of the settings' representation,
// by name, each as show gives it.
std::map<std::string, std::string> OtherEntries(const printdialog::SettingsFileOrigin& origin,
                                                std::string (*show)(plist_t)) {
  std::map<std::string, std::string> entries;
  if (!origin.file || !origin.asRead) {
    return entries;
  }
  printdialog::ForEachEntry(origin.file.get(), [&](const char* key, plist_t value) {
    if (plist_dict_get_item(origin.asRead.get(), key) == nullptr) {
      entries[key] = show(value);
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
  if (!again.settings || OtherEntries(again.origin, XMLOf) != OtherEntries(stored.origin, ReadBack)) {
    std::abort();
  }
  return 0;
}
