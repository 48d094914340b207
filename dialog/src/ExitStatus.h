// The exit statuses of printdialog, one for each kind of outcome, so that a
// script can tell them apart. The usage text and the README list them.
#pragma once

#include <string>

namespace printdialog {

enum class ExitStatus : int {
  kSuccess = 0,
  // The settings file or a snapshot could not be written; an old file is
  // left as it was.
  kNotWritten = 1,
  // A panel refused to print (its alerts went to standard error).
  kPrintRefused = 2,
  // An unknown option or action, a missing or malformed argument.
  kUsage = 3,
  // A control key, choice, PPD option or paper that the dialog does not
  // have, or a control of another kind than the action needs.
  kUnknownName = 4,
  // The job, the PPD, the plug-in folder or the filter cannot be read or
  // run.
  kMissingInput = 5,
  // The settings file exists but cannot be read as print settings.
  kUnreadableSettings = 6,
  // The filter failed, or the queue did not take the job.
  kDeliveryFailed = 7,
};

// A run that stops: its status and the message for standard error.
struct Failure {
  ExitStatus status;
  std::string message;
};

}  // namespace printdialog
