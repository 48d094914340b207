// The user's preferred languages: from the user defaults when the host set
// them, else from the locale variables the way gettext reads them.
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Foundation/NSPreferredLanguages.h"
#include "platform/Foundation/NSUserDefaults.h"

namespace {

bool IsSet(const char* variable) { return variable != nullptr && variable[0] != '\0'; }

bool IsPortableLocale(std::string_view name) { return name == "C" || name == "POSIX"; }

// The language code of a locale name: "ja_JP.UTF-8@mod" and "ja-JP" give
// "ja". Nothing for "C", "POSIX" and names whose language part is not two or
// three ASCII letters.
std::optional<std::string> LanguageOfLocale(std::string_view name) {
  name = name.substr(0, name.find_first_of(".@"));
  if (IsPortableLocale(name)) {
    return std::nullopt;
  }
  std::string_view code = name.substr(0, name.find_first_of("_-"));
  if (code.size() < 2 || code.size() > 3 ||
      !std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); })) {
    return std::nullopt;
  }
  std::string language(code);
  std::transform(language.begin(), language.end(), language.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return language;
}

void AppendLanguage(std::string_view locale, std::vector<std::string>& languages) {
  std::optional<std::string> language = LanguageOfLocale(locale);
  if (language && std::find(languages.begin(), languages.end(), *language) == languages.end()) {
    languages.push_back(std::move(*language));
  }
}

const char* MessageLocale(const NSLocaleEnvironment& environment) {
  for (const char* variable : {environment.lcAll, environment.lcMessages, environment.lang}) {
    if (IsSet(variable)) {
      return variable;
    }
  }
  return nullptr;
}

CFRef<CFStringRef> AppleLanguagesKey() {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(kNSAppleLanguagesKey));
}

std::vector<std::string> LanguagesFromDefaults() {
  std::vector<std::string> languages;
  CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(AppleLanguagesKey().get());
  if (CFGetTypeID(value) != CFArrayGetTypeID()) {
    return languages;
  }
  for (CFTypeRef entry : static_cast<CFArrayRef>(value)->values()) {
    if (CFGetTypeID(entry) == CFStringGetTypeID() && CFStringGetLength(static_cast<CFStringRef>(entry)) > 0) {
      languages.push_back(CFStringToStdString(static_cast<CFStringRef>(entry)));
    }
  }
  return languages;
}

}  // namespace

NSLocaleEnvironment NSLocaleEnvironment::current() {
  return NSLocaleEnvironment{getenv("LANGUAGE"), getenv("LC_ALL"), getenv("LC_MESSAGES"), getenv("LANG")};
}

std::vector<std::string> NSPreferredLanguagesFromEnvironment(const NSLocaleEnvironment& environment) {
  std::vector<std::string> languages;
  const char* locale = MessageLocale(environment);
  // gettext leaves LANGUAGE aside in the portable locale (not in C.UTF-8),
  // whose messages are the untranslated ones.
  if (locale == nullptr || IsPortableLocale(locale)) {
    return languages;
  }
  if (IsSet(environment.language)) {
    std::string_view list = environment.language;
    while (!list.empty()) {
      size_t colon = list.find(':');
      AppendLanguage(list.substr(0, colon), languages);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (!languages.empty()) {
      return languages;
    }
  }
  AppendLanguage(locale, languages);
  return languages;
}

std::vector<std::string> NSPreferredLanguages() {
  std::vector<std::string> languages = LanguagesFromDefaults();
  return languages.empty() ? NSPreferredLanguagesFromEnvironment(NSLocaleEnvironment::current()) : languages;
}

void NSSetPreferredLanguages(const std::vector<std::string>& languages) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  if (languages.empty()) {
    defaults->removeObjectForKey(AppleLanguagesKey().get());
    return;
  }
  CFRef<CFMutableArrayRef> array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
  for (const std::string& language : languages) {
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(language));
    if (text) {
      CFArrayAppendValue(array.get(), text.get());
    }
  }
  defaults->setObject(array.get(), AppleLanguagesKey().get());
}
