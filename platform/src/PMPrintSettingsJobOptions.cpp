// The job options of print settings: what the dialog hands to CUPS with the
// job, and what the filter then reads.
#include <optional>
#include <string>
#include <vector>

#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPrintSettings.h"

namespace {

// The UTF-8 text of a string value; none for any other value and for a
// string that a C string cannot carry whole: one with a lone surrogate
// (no UTF-8 form) or a NUL character (the text would be cut there).
std::optional<std::string> Utf8Text(CFTypeRef value) {
  if (CFGetTypeID(value) != CFStringGetTypeID()) {
    return std::nullopt;
  }
  const auto* string = static_cast<CFStringRef>(value);
  if (CFStringGetUnicode(string).indexOf(char16_t{0}) >= 0) {
    return std::nullopt;
  }
  std::vector<char> buffer(CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1);
  if (!CFStringGetCString(string, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8)) {
    return std::nullopt;
  }
  return std::string(buffer.data());
}

}  // namespace

OSStatus PMPrintSettingsCopyJobOptions(PMPrintSettings settings, int* count, cups_option_t** options) {
  const auto* object = qx::pm::As<qx::pm::PrintSettings>(settings);
  if (object == nullptr || count == nullptr || options == nullptr) {
    return kPMInvalidParameter;
  }
  int made = 0;
  cups_option_t* list = nullptr;
  for (const CFDictionary::Entry& entry : object->values->entries()) {
    std::optional<std::string> name = Utf8Text(entry.key);
    std::optional<std::string> value = Utf8Text(entry.value);
    if (name && value) {
      made = cupsAddOption(name->c_str(), value->c_str(), made, &list);
    }
  }
  *count = made;
  *options = list;
  return noErr;
}
