// A refused job's reason as its user reads it: in the job's language, with
// each option named by the label that the PPD gives it in that language
// (the label the user saw in a dialog that shows the PPD), and the queue
// by its name.
#pragma once

#include <cups/ppd.h>

#include <string>
#include <string_view>

namespace tarnfilter {

enum class MessageLanguage { kEnglish, kJapanese };

// The language of a POSIX locale name ("ja_JP.UTF-8", "ja"): Japanese for
// the language "ja", English for any other and for none (null or empty).
MessageLanguage LanguageOfLocale(const char* locale);

// Where a reason is told.
struct RefusalSetting {
  MessageLanguage language;
  ppd_file_t* ppd;       // the queue's PPD, opened; null: none
  const char* ppd_path;  // its file: libcups keeps only the translations of
                         // the process's own locale, so the filter reads
                         // the Japanese labels there; null: none
  const char* queue;     // the queue's name; null: unknown
};

// The message (one of Constants.h's reasons) in the setting's language: its
// Japanese text where the filter has one, else the English one. Each
// "{queue}" is replaced by the queue's name (or "QUEUE"); each other
// "{NAME}" by the label of the PPD option NAME in that language
// ("*ja.Translation NAME/LABEL"), else its English label, else NAME itself.
// The result is one line of UTF-8 text without control characters.
std::string RefusalText(std::string_view message, const RefusalSetting& setting);

}  // namespace tarnfilter
