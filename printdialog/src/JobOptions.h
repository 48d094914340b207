// The job options of a Print: the top-level string entries of the print
// settings, and the printing system's own entries for the job name, its
// owner, the copies and the border.
#pragma once

#include <cups/cups.h>

#include <ostream>
#include <string>

#include "CommandLine.h"
#include "platform/PrintCore.h"

namespace printdialog {

inline constexpr const char* kJobNameOption = "com.apple.print.JobInfo.PMJobName";
inline constexpr const char* kJobOwnerOption = "com.apple.print.JobInfo.PMJobOwner";
inline constexpr const char* kCopiesOption = "com.apple.print.PrintSettings.PMCopies..n.";
inline constexpr const char* kBorderOption = "com.apple.print.PrintSettings.PMBorder..b.";

// Owns a CUPS option array.
class JobOptions {
 public:
  JobOptions() = default;
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;
  ~JobOptions() { cupsFreeOptions(count_, options_); }

  void add(const char* name, const std::string& value) {
    count_ = cupsAddOption(name, value.c_str(), count_, &options_);
  }
  int count() const { return count_; }
  cups_option_t* options() const { return options_; }
  // Takes over an array made by libcups, freeing the one held.
  void adopt(int count, cups_option_t* options) {
    cupsFreeOptions(count_, options_);
    count_ = count;
    options_ = options;
  }

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// The job's title: --title, else the job file's name.
std::string JobTitle(const PrintRequest& request);

// Fills options from settings and the request; the printing system's
// entries replace settings entries of the same name. False when the
// settings' options cannot be had.
bool CollectJobOptions(PMPrintSettings settings, const PrintRequest& request, JobOptions& options);

// The options as the spooler hands them to a filter: name=value pairs
// separated by spaces, with backslash before every space, quote and
// backslash of a value, so that cupsParseOptions reads them back the same.
std::string EncodeJobOptions(const JobOptions& options);

// One name=value a line, in CUPS's order.
void DumpJobOptions(const JobOptions& options, std::ostream& out);

}  // namespace printdialog
