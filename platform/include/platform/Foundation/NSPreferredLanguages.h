// The user's preferred languages, from the user defaults or the locale
// environment.
#pragma once

#include <string>
#include <vector>

// The locale variables a Linux program takes its message language from;
// null or "" stands for an unset variable.
struct NSLocaleEnvironment {
  const char* language = nullptr;    // LANGUAGE: a colon-separated list
  const char* lcAll = nullptr;       // LC_ALL
  const char* lcMessages = nullptr;  // LC_MESSAGES
  const char* lang = nullptr;        // LANG

  // The process's environment now.
  static NSLocaleEnvironment current();
};

// The preferred languages as gettext finds them: the message locale is the
// first set one of LC_ALL, LC_MESSAGES and LANG; when it is set and not "C"
// or "POSIX", the entries of LANGUAGE come first, else that locale alone.
// Each locale name gives its language code, lower case ("ja_JP.UTF-8" and
// "ja_JP@x" give "ja"); "C", "POSIX" and names that are no language give
// none. In order, without repeats; empty when no language is chosen.
std::vector<std::string> NSPreferredLanguagesFromEnvironment(const NSLocaleEnvironment& environment);

// The user's preferred languages: the array of strings under
// "AppleLanguages" in the standard user defaults when it holds one, else
// those of the environment, read on every call.
std::vector<std::string> NSPreferredLanguages();
// Sets "AppleLanguages" to languages, as a --language option would; an
// empty list removes it, so the environment counts again.
void NSSetPreferredLanguages(const std::vector<std::string>& languages);
inline constexpr const char* kNSAppleLanguagesKey = "AppleLanguages";
