// Shared pieces of the core's tests: PPDs written to temporary files and
// parsed by libcups; the dialog's print job is in DialogJob.h.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include "DialogJob.h"

namespace coretest {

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

// A PPD file in the temporary directory, parsed by libcups; both go when the
// object does.
class TempPPD {
 public:
  explicit TempPPD(std::string_view text) {
    char name[] = "/tmp/pdecore-test-XXXXXX";
    const int fd = mkstemp(name);
    path_ = name;
    if (fd >= 0) close(fd);
    std::ofstream(path_, std::ios::binary) << text;
    ppd_ = ppdOpenFile(path_.c_str());
  }
  ~TempPPD() {
    if (ppd_ != nullptr) ppdClose(ppd_);
    std::filesystem::remove(path_);
  }
  TempPPD(const TempPPD&) = delete;
  TempPPD& operator=(const TempPPD&) = delete;

  ppd_file_t* get() const { return ppd_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  ppd_file_t* ppd_ = nullptr;
};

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

// A new string from UTF-8 text, owned.
inline CFRef<CFStringRef> Str(std::string_view utf8) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8));
}

}  // namespace coretest
