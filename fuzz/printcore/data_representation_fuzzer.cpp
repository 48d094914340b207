// Any bytes as the data representation of print settings: reading never
// crashes, and settings read from it either refuse to be written (a value
// the property-list writer cannot hold, such as text with a NUL) or write
// out into data that reads back as equal settings.
#include <cstdlib>

#include "platform/PrintCore.h"

namespace {

// The representation of settings; null when the settings cannot be written.
CFRef<CFDataRef> Serialize(PMPrintSettings settings) {
  CFDataRef data = nullptr;
  const OSStatus status = PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault);
  if (status != noErr && status != kPMInvalidData) {
    std::abort();
  }
  return CFRef<CFDataRef>::adopt(data);
}

CFRef<PMPrintSettings> Deserialize(CFDataRef data) {
  PMPrintSettings settings = nullptr;
  PMPrintSettingsCreateWithDataRepresentation(data, &settings);
  return CFRef<PMPrintSettings>::adopt(settings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  auto data = CFRef<CFDataRef>::adopt(CFDataCreate(bytes, static_cast<CFIndex>(size)));

  PMPageFormat format = nullptr;
  if (PMPageFormatCreateWithDataRepresentation(data.get(), &format) == noErr) {
    PMRelease(format);
  }

  auto settings = Deserialize(data.get());
  if (!settings) {
    return 0;
  }
  auto first = Serialize(settings.get());
  if (!first) {
    return 0;
  }
  auto again = Deserialize(first.get());
  if (!again) {
    std::abort();
  }
  auto second = Serialize(again.get());
  if (!second || !CFEqual(first.get(), second.get())) {
    std::abort();
  }
  return 0;
}
