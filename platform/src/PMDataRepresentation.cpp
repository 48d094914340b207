// The data representation of print settings: an XML property list holding
// the settings' values, their locked keys and their destination paper, and
// the print settings and page format made back from it.
//
//   <dict>
//     <key>PMSettings</key>         <dict>...the values...</dict>
//     <key>PMLockedKeys</key>       <array><string>key</string>...</array>
//     <key>PMDestinationPaper</key> <dict>            (absent without one)
//       <key>PMPaperID</key> <string/>  <key>PMPaperName</key> <string/>
//       <key>PMPaperWidth</key> <real/> <key>PMPaperHeight</key> <real/>
//       <key>PMPaperMargins</key> <array> top left bottom right </array>
//     </dict>
//   </dict>
#include <array>
#include <optional>

#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMDataRepresentation.h"

using qx::pm::As;
using qx::pm::Paper;
using qx::pm::PrintSettings;

namespace {

const CFStringRef kSettingsKey = CFSTR("PMSettings");
const CFStringRef kLockedKeysKey = CFSTR("PMLockedKeys");
const CFStringRef kDestinationPaperKey = CFSTR("PMDestinationPaper");
const CFStringRef kPaperIDKey = CFSTR("PMPaperID");
const CFStringRef kPaperNameKey = CFSTR("PMPaperName");
const CFStringRef kPaperWidthKey = CFSTR("PMPaperWidth");
const CFStringRef kPaperHeightKey = CFSTR("PMPaperHeight");
const CFStringRef kPaperMarginsKey = CFSTR("PMPaperMargins");

// What a representation holds, read back.
struct Representation {
  CFRef<CFMutableDictionaryRef> values;
  CFRef<CFMutableArrayRef> lockedKeys;
  CFRef<PMPaper> destinationPaper;
};

template <class T>
const T* ValueOfType(CFDictionaryRef dictionary, CFStringRef key, CFTypeID type) {
  CFTypeRef value = CFDictionaryGetValue(dictionary, key);
  return CFGetTypeID(value) == type ? static_cast<const T*>(value) : nullptr;
}

CFRef<CFNumberRef> MakeNumber(double value) {
  return CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberDoubleType, &value));
}

std::optional<double> NumberValue(CFTypeRef value) {
  double number = 0;
  if (CFGetTypeID(value) != CFNumberGetTypeID() ||
      !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number)) {
    return std::nullopt;
  }
  return number;
}

CFRef<CFDictionaryRef> PaperDictionary(const Paper& paper) {
  const PMPaperMargins& margins = paper.margins();
  const std::array<CFRef<CFNumberRef>, 4> sides = {MakeNumber(margins.top), MakeNumber(margins.left),
                                                   MakeNumber(margins.bottom), MakeNumber(margins.right)};
  const std::array<CFTypeRef, 4> sideValues = {sides[0].get(), sides[1].get(), sides[2].get(), sides[3].get()};
  auto marginList = CFRef<CFArrayRef>::adopt(CFArrayCreate(sideValues.data(), sideValues.size()));
  auto width = MakeNumber(paper.width());
  auto height = MakeNumber(paper.height());
  const std::array<CFTypeRef, 5> keys = {kPaperIDKey, kPaperNameKey, kPaperWidthKey, kPaperHeightKey, kPaperMarginsKey};
  const std::array<CFTypeRef, 5> values = {paper.paperID(), paper.name(), width.get(), height.get(), marginList.get()};
  return CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(keys.data(), values.data(), keys.size()));
}

// The paper a representation describes; null when it is incomplete or
// describes no possible paper.
CFRef<PMPaper> PaperFromDictionary(CFDictionaryRef dictionary) {
  const auto* paperID = ValueOfType<CFString>(dictionary, kPaperIDKey, CFStringGetTypeID());
  const auto* name = ValueOfType<CFString>(dictionary, kPaperNameKey, CFStringGetTypeID());
  const auto* marginList = ValueOfType<CFArray>(dictionary, kPaperMarginsKey, CFArrayGetTypeID());
  const std::optional<double> width = NumberValue(CFDictionaryGetValue(dictionary, kPaperWidthKey));
  const std::optional<double> height = NumberValue(CFDictionaryGetValue(dictionary, kPaperHeightKey));
  if (paperID == nullptr || name == nullptr || marginList == nullptr || CFArrayGetCount(marginList) != 4 || !width ||
      !height) {
    return nullptr;
  }
  std::array<double, 4> sides{};
  for (CFIndex i = 0; i < 4; ++i) {
    const std::optional<double> side = NumberValue(CFArrayGetValueAtIndex(marginList, i));
    if (!side) {
      return nullptr;
    }
    sides[i] = *side;
  }
  const PMPaperMargins margins{sides[0], sides[1], sides[2], sides[3]};
  if (!qx::pm::IsValidPaper(*width, *height, margins)) {
    return nullptr;
  }
  return CFRef<PMPaper>::adopt(new Paper(paperID, name, *width, *height, margins));
}

bool AllStrings(CFArrayRef array) {
  for (CFIndex i = 0; i < CFArrayGetCount(array); ++i) {
    if (CFGetTypeID(CFArrayGetValueAtIndex(array, i)) != CFStringGetTypeID()) {
      return false;
    }
  }
  return true;
}

std::optional<Representation> ReadRepresentation(CFDataRef data) {
  auto list = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(data, true));
  if (CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
    return std::nullopt;
  }
  const auto* root = static_cast<CFDictionaryRef>(list.get());
  const auto* values = ValueOfType<CFDictionary>(root, kSettingsKey, CFDictionaryGetTypeID());
  const auto* locked = ValueOfType<CFArray>(root, kLockedKeysKey, CFArrayGetTypeID());
  if (values == nullptr || locked == nullptr || !AllStrings(locked)) {
    return std::nullopt;
  }
  Representation representation{CFRef<CFMutableDictionaryRef>::retain(CFDictionaryGetMutable(values)),
                                CFRef<CFMutableArrayRef>::retain(CFArrayGetMutable(locked)), nullptr};
  if (CFTypeRef paper = CFDictionaryGetValue(root, kDestinationPaperKey); paper != nullptr) {
    if (CFGetTypeID(paper) != CFDictionaryGetTypeID()) {
      return std::nullopt;
    }
    representation.destinationPaper = PaperFromDictionary(static_cast<CFDictionaryRef>(paper));
    if (!representation.destinationPaper) {
      return std::nullopt;
    }
  }
  return representation;
}

// An object made from the representation in data, for the out argument.
template <class Handle, class MakeFrom>
OSStatus CreateFromData(CFDataRef data, Handle* out, MakeFrom make) {
  if (CFGetTypeID(data) != CFDataGetTypeID() || out == nullptr) {
    return kPMInvalidParameter;
  }
  std::optional<Representation> representation = ReadRepresentation(data);
  if (!representation) {
    return kPMInvalidData;
  }
  *out = make(std::move(*representation));
  return noErr;
}

}  // namespace

OSStatus PMPrintSettingsCreateDataRepresentation(PMPrintSettings settings, CFDataRef* data, PMDataFormat format) {
  const auto* object = As<PrintSettings>(settings);
  if (object == nullptr || data == nullptr) {
    return kPMInvalidParameter;
  }
  if (format != kPMDataFormatXMLDefault) {
    return kPMValueOutOfRange;
  }
  auto root = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(root.get(), kSettingsKey, object->values.get());
  CFDictionarySetValue(root.get(), kLockedKeysKey, object->lockedKeys.get());
  if (const auto* paper = As<Paper>(object->destinationPaper.get()); paper != nullptr) {
    CFDictionarySetValue(root.get(), kDestinationPaperKey, PaperDictionary(*paper).get());
  }
  CFDataRef made = CFPropertyListCreateData(root.get(), kCFPropertyListXMLFormat_v1_0);
  if (made == nullptr) {
    return kPMInvalidData;
  }
  *data = made;
  return noErr;
}

OSStatus PMPrintSettingsCreateWithDataRepresentation(CFDataRef data, PMPrintSettings* settings) {
  return CreateFromData(data, settings, [](Representation representation) {
    auto* made = new PrintSettings(std::move(representation.values), std::move(representation.lockedKeys));
    made->destinationPaper = std::move(representation.destinationPaper);
    return made;
  });
}

OSStatus PMPageFormatCreateWithDataRepresentation(CFDataRef data, PMPageFormat* format) {
  return CreateFromData(data, format, [](Representation representation) {
    auto* made = new qx::pm::PageFormat();
    made->paper = std::move(representation.destinationPaper);
    return made;
  });
}
