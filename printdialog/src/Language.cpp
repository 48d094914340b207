/*
 * Maps a language option to a code, sets the preferred language, and lends that language to
 * libcups through the environment. UsePreferredLanguage has to run before a CupsLanguageScope is
 * made, because the constructor reads the preference once.
 */
#include "Language.h"

#include <stdlib.h>

#include <vector>

#include "platform/Foundation.h"

namespace printdialog {
namespace {

constexpr const char* kCupsLocaleVariable = "LC_ALL";

}  // namespace

std::optional<std::string> LanguageOfOption(std::string_view value) {
  const std::string name(value);
  if (name == "C" || name == "POSIX") {
    return "en";
  }
  // The environment borrows name's characters, so name must outlive the call below.
  NSLocaleEnvironment environment;
  environment.lang = name.c_str();
  std::vector<std::string> languages = NSPreferredLanguagesFromEnvironment(environment);
  if (languages.empty()) {
    return std::nullopt;
  }
  return languages.front();
}

void UsePreferredLanguage(const std::string& language) { NSSetPreferredLanguages({language}); }

CupsLanguageScope::CupsLanguageScope() {
  const std::vector<std::string> languages = NSPreferredLanguages();
  if (languages.empty()) {
    return;
  }
  if (const char* old = getenv(kCupsLocaleVariable)) {
    // Copied, because setenv may invalidate the pointer getenv returned.
    saved_ = old;
  }
  set_ = setenv(kCupsLocaleVariable, (languages.front() + ".UTF-8").c_str(), 1) == 0;
}

CupsLanguageScope::~CupsLanguageScope() {
  if (!set_) {
    return;
  }
  // An LC_ALL that was set but empty is restored as empty, not removed.
  if (saved_) {
    setenv(kCupsLocaleVariable, saved_->c_str(), 1);
  } else {
    unsetenv(kCupsLocaleVariable);
  }
}

}  // namespace printdialog
