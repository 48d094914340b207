// Shared pieces of the core's tests: the PPD header their fixtures start
// with, and the test support's temporary PPDs and dialog job under the
// suite's names.
#pragma once

#include <string>
#include <string_view>

#include <cups/ppd.h>

#include "qxtest/CoreJob.h"
#include "qxtest/PPD.h"

namespace coretest {

using DialogJob = qxtest::CoreJob;
using qxtest::Str;
using qxtest::TempPPD;

// The header lines every test PPD starts with; languageEncoding may be empty
// (no LanguageEncoding line).
inline std::string PPDHeader(std::string_view languageEncoding = "UTF-8") {
  std::string header =
      "*PPD-Adobe: \"4.3\"\n"
      "*FormatVersion: \"4.3\"\n"
      "*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n";
  if (!languageEncoding.empty()) header += "*LanguageEncoding: " + std::string(languageEncoding) + "\n";
  header +=
      "*PCFileName: \"QX210.PPD\"\n"
      "*Manufacturer: \"Orvanta\"\n"
      "*Product: \"(QX210)\"\n"
      "*ModelName: \"Orvanta QX210\"\n"
      "*ShortNickName: \"Orvanta QX210\"\n"
      "*NickName: \"Orvanta QX210\"\n";
  return header;
}

// Replaces the LanguageEncoding libcups reports for as long as it lives.
// libcups reports "UTF-8" for every PPD that names an encoding (it converts
// the texts itself), so the other names are only seen this way.
class LanguageEncodingOverride {
 public:
  LanguageEncodingOverride(ppd_file_t* ppd, const char* encoding) : ppd_(ppd), saved_(ppd->lang_encoding) {
    ppd_->lang_encoding = const_cast<char*>(encoding);
  }
  ~LanguageEncodingOverride() { ppd_->lang_encoding = saved_; }
  LanguageEncodingOverride(const LanguageEncodingOverride&) = delete;
  LanguageEncodingOverride& operator=(const LanguageEncodingOverride&) = delete;

 private:
  ppd_file_t* ppd_;
  char* saved_;
};

}  // namespace coretest
