// Any bytes as the data representation of print settings: reading never
// crashes, and settings read from it write out into data that reads back as
// equal settings (the reader refuses what the writer could not hold, such as
// text with a NUL).
#include <cstdlib>

#include "platform/PrintCore.h"

namespace {

CFRef<CFDataRef> Serialize(PMPrintSettings settings) {
  CFDataRef data = nullptr;
  if (PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault) != noErr) {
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
  auto again = Deserialize(first.get());
  if (!again) {
    std::abort();
  }
  auto second = Serialize(again.get());
  if (!CFEqual(first.get(), second.get())) {
    std::abort();
  }
  return 0;
}
