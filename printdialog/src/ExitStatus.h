// The exit statuses of printdialog, one for each kind of outcome, so that a
// script can tell them apart. kExitStatusRows is the one list of them: the
// usage text is written from it, and a test holds the manual page and the
// README to it.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
  // The job, the PPD, the queue, the plug-in folder or the filter cannot be
  // read, reached or run.
  kMissingInput = 5,
  // The settings file cannot be read as print settings.
  kUnreadableSettings = 6,
  // The filter failed, its output could not be written, or the queue did
  // not take the job.
  kDeliveryFailed = 7,
  // An action aimed at a control that takes no input now; the run went on
  // and nothing was printed.
  kActionRefused = 8,
};

struct ExitStatusRow {
  ExitStatus status;
  std::string_view meaning;
};

inline constexpr std::array kExitStatusRows{
    ExitStatusRow{ExitStatus::kSuccess, "done"},
    ExitStatusRow{ExitStatus::kNotWritten,
                  "the settings file or a snapshot could not be written (the old file is kept); a Print that was "
                  "refused or failed, or a run with an action the dialog could not take, keeps its 2, 7 or 8"},
    ExitStatusRow{ExitStatus::kPrintRefused, "a panel refused to print; nothing was printed"},
    ExitStatusRow{ExitStatus::kUsage, "an unknown option or action, or a malformed argument"},
    ExitStatusRow{ExitStatus::kUnknownName, "a key, choice, PPD option or paper the dialog does not have"},
    ExitStatusRow{ExitStatus::kMissingInput,
                  "the job, the PPD, the queue, the plug-in folder or the filter cannot be read, reached or run, or "
                  "the snapshot folder cannot be made"},
    ExitStatusRow{ExitStatus::kUnreadableSettings,
                  "the settings file cannot be read as print settings: it is not a regular file, is over 1 MiB, or "
                  "holds no print settings"},
    ExitStatusRow{ExitStatus::kDeliveryFailed,
                  "the filter failed, its output could not be written, or the queue did not take the job"},
    ExitStatusRow{ExitStatus::kActionRefused,
                  "an action the dialog could not take: a click, choice or edit aimed at a disabled or hidden "
                  "control, or a pop-up item the constraints disable; the run went on, and nothing was printed"},
};

// What follows the list.
inline constexpr std::string_view kExitStatusNote =
    "On 3 to 6 nothing is done and the settings file is left as it was.";

// A run that stops: its status and the message for standard error.
struct Failure {
  ExitStatus status;
  std::string message;
};

}  // namespace printdialog
