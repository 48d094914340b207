// printdialog's reading of a settings file: any bytes give print settings
// or nothing, never a crash; settings that were read write back as a
// representation that reads again.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFRef<PMPrintSettings> settings = printdialog::PrintSettingsFromBytes(std::span(data, size));
  if (!settings) {
    return 0;
  }
  CFDataRef written = nullptr;
  if (PMPrintSettingsCreateDataRepresentation(settings.get(), &written, kPMDataFormatXMLDefault) != noErr) {
    std::abort();
  }
  auto representation = CFRef<CFDataRef>::adopt(written);
  const std::span bytes(CFDataGetBytePtr(representation.get()), static_cast<size_t>(CFDataGetLength(written)));
  if (!printdialog::PrintSettingsFromBytes(bytes)) {
    std::abort();
  }
  return 0;
}
