// The job options of a Print: the top-level string entries of the print
// settings, and the printing system's own entries for the job name, its
// owner, the copies and the border; and the options a CUPS queue gets.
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
// The IPP job attribute that carries a secure print key to a queue; the
// scheduler never shows it, not even to the job's owner.
inline constexpr const char* kJobPasswordOption = "job-password";
// The print mode (OVPrintMode) in which the filter takes the dialog's key.
inline constexpr const char* kPrintModeSecure = "Secure";
// How --dump-options shows a key that is there.
inline constexpr const char* kHiddenKey = "****";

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

// The options a CUPS queue gets for the job. The scheduler keeps a job's
// options among its attributes, which other users can read, so the dialog's
// key does not travel as its hex option: in the print mode Secure, the key
// it decodes to goes as job-password; in the other modes, where the filter
// takes no key of the dialog's, no key goes at all. The other options stay
// as they are; copies other than 1 go as the IPP attribute "copies".
void MakeQueueJobOptions(const JobOptions& options, const PrintRequest& request, JobOptions& queued);

// One name=value a line, in CUPS's order; the value of a key (the dialog's
// hex key, job-password) as kHiddenKey when it is not empty.
void DumpJobOptions(const JobOptions& options, std::ostream& out);

}  // namespace printdialog
