#include "JobOptions.h"

#include <filesystem>

#include "platform/Foundation.h"

namespace printdialog {

std::string JobTitle(const PrintRequest& request) {
  return request.title ? *request.title : std::filesystem::path(request.job).filename().string();
}

bool CollectJobOptions(PMPrintSettings settings, const PrintRequest& request, JobOptions& options) {
  int count = 0;
  cups_option_t* fromSettings = nullptr;
  if (PMPrintSettingsCopyJobOptions(settings, &count, &fromSettings) != noErr) {
    return false;
  }
  options.adopt(count, fromSettings);
  options.add(kJobNameOption, JobTitle(request));
  options.add(kJobOwnerOption, CFStringToStdString(NSUserName()));
  options.add(kCopiesOption, std::to_string(request.copies));
  options.add(kBorderOption, request.border ? "true" : "false");
  return true;
}

std::string EncodeJobOptions(const JobOptions& options) {
  std::string encoded;
  for (int i = 0; i < options.count(); ++i) {
    if (!encoded.empty()) {
      encoded += ' ';
    }
    encoded += options.options()[i].name;
    encoded += '=';
    for (const char* c = options.options()[i].value; *c != '\0'; ++c) {
      if (*c == '\\' || *c == '\'' || *c == '"' || *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' ||
          *c == '\f') {
        encoded += '\\';
      }
      encoded += *c;
    }
  }
  return encoded;
}

void DumpJobOptions(const JobOptions& options, std::ostream& out) {
  for (int i = 0; i < options.count(); ++i) {
    out << options.options()[i].name << "=" << options.options()[i].value << "\n";
  }
}

}  // namespace printdialog
