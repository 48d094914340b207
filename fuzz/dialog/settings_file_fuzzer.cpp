// printdialog's reading of a settings file: any bytes give print settings
// or nothing, never a crash; settings that were read write back as a file
// that reads again, with the file's other entries (those that are not part
// of the settings' representation) written as they were read.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "SettingsFile.h"

namespace {

// The XML that libplist writes for node; empty for none.
std::string XMLOf(plist_t node) {
  if (node == nullptr) {
    return {};
  }
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(node, &xml, &length);
  std::string text = xml != nullptr ? std::string(xml, length) : std::string();
  plist_to_xml_free(xml);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const printdialog::StoredSettings stored = printdialog::StoredSettingsFromBytes(std::span(data, size));
  if (!stored.settings) {
    return 0;
  }
  CFRef<CFDataRef> written = printdialog::StoredSettingsBytes(stored.settings.get(), stored.otherEntries.get());
  if (!written) {
    std::abort();
  }
  const std::span bytes(CFDataGetBytePtr(written.get()), static_cast<size_t>(CFDataGetLength(written.get())));
  const printdialog::StoredSettings again = printdialog::StoredSettingsFromBytes(bytes);
  if (!again.settings || XMLOf(again.otherEntries.get()) != XMLOf(stored.otherEntries.get())) {
    std::abort();
  }
  return 0;
}
