// The dialog's language: the preferred languages the panels' bundles pick
// their strings tables by, and the language libcups localizes the PPD in,
// kept the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace printdialog {

// The language code of a --language value, read as LANG would be: "ja",
// "ja_JP" and "ja_JP.UTF-8" give "ja"; "C" and "POSIX" give "en", the
// untranslated texts. Nothing for a value that names no language.
std::optional<std::string> LanguageOfOption(std::string_view value);

// Makes language the one preferred language, over the environment's.
void UsePreferredLanguage(const std::string& language);

// While it lives, libcups' locale variables name the first preferred
// language (LC_ALL as "<language>.UTF-8"), so that a PPD opened and
// localized meanwhile speaks the panels' language also when that came from
// LANGUAGE or --language, which libcups does not read. Without a preferred
// language nothing is changed. The variables are put back afterwards, so
// that the filter and other children see the environment as it was.
class CupsLanguageScope {
 public:
  CupsLanguageScope();
  ~CupsLanguageScope();
  CupsLanguageScope(const CupsLanguageScope&) = delete;
  CupsLanguageScope& operator=(const CupsLanguageScope&) = delete;

 private:
  bool set_ = false;
  std::optional<std::string> saved_;
};

}  // namespace printdialog
