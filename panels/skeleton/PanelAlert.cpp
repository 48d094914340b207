#include "PanelAlert.h"

#include <string>
#include <vector>

#include "PanelConstants.h"
#include "platform/AppKit/NSAlert.h"
#include "platform/Foundation.h"

namespace {

// The format of the strings table's entry for key, or null when the table
// lacks it (the lookup gives back the key) or it does not take exactly
// texts texts: %@ alone, %% aside. A format asking for more than is passed
// would read past the arguments.
CFStringRef FormatTaking(NSBundle* bundle, const char* key, int texts) {
  CFStringRef name = CFStringMakeConstant(key);
  CFStringRef format = bundle->localizedStringForKey(name, nullptr, nullptr);
  if (format == nullptr || CFEqual(format, name)) {
    return nullptr;
  }
  const std::string text = CFStringToStdString(format);
  int taken = 0;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at + 2)) {
    const char conversion = at + 1 < text.size() ? text[at + 1] : '\0';
    if (conversion == '@') {
      ++taken;
    } else if (conversion != '%') {
      return nullptr;
    }
  }
  return taken == texts ? format : nullptr;
}

}  // namespace

void PanelShowAlert(CFStringRef message) {
  CFRef<NSAlert*> alert = NSAlert::alertWithMessageText(message, nullptr, nullptr, nullptr, CFSTR(""));
  alert->runModal();
}

CFStringRef PanelCopyEmptyEntryMessage(CFStringRef bundleIdentifier, CFStringRef actionKey, CFStringRef itemKey,
                                       bool LoadTiming) {
  NSBundle* bundle = NSBundle::bundleWithIdentifier(bundleIdentifier);
  if (bundle == nullptr) {
    return nullptr;
  }
  CFStringRef item = bundle->localizedStringForKey(itemKey, nullptr, nullptr);
  CFStringRef action = bundle->localizedStringForKey(actionKey, nullptr, nullptr);
  if (LoadTiming) {
    CFStringRef format = FormatTaking(bundle, kStringKeyEmptyAlert, 3);
    return format != nullptr ? CFStringCreateWithFormat(format, item, action, item) : nullptr;
  }
  CFStringRef format = FormatTaking(bundle, kStringKeyEmptyAlertOnChange, 2);
  return format != nullptr ? CFStringCreateWithFormat(format, action, item) : nullptr;
}

CFStringRef PanelBuiltInText(NSBundle* bundle, std::span<const BuiltInText> texts) {
  const std::vector<std::string> localizations =
      bundle != nullptr ? bundle->preferredLocalizations() : std::vector<std::string>();
  if (!localizations.empty()) {
    const std::string& localization = localizations.front();
    const std::string language = localization.substr(0, localization.find_first_of("_-"));
    for (const BuiltInText& text : texts) {
      if (language == text.language) {
        return CFStringMakeConstant(text.text);
      }
    }
  }
  return CFStringMakeConstant(texts.front().text);
}
