// The command line of printdialog: set-up options, the actions applied in
// order, and the print request.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ExitStatus.h"

namespace printdialog {

enum class ActionKind { kClick, kChoose, kType, kPaste, kClear, kSave, kRestore, kPPDOption, kPaper, kShow, kSnapshot };

// One action. key is the control's row key, the PPD option keyword, the
// paper name or the snapshot folder; value the choice keyword, the text, or
// a snapshot's number when the run takes more than one (empty where the
// action takes none).
struct Action {
  ActionKind kind;
  std::string key;
  std::string value;
};

enum class Appearance { kLight, kDark };

struct PrintRequest {
  std::string job;
  std::optional<std::string> title;  // the job file's name when absent
  int copies = 1;
  bool border = false;
  bool dumpOptions = false;
  std::optional<std::string> filter;
  std::optional<std::string> output;
  std::optional<std::string> queue;  // the destination queue, from DialogOptions
};

struct DialogOptions {
  std::optional<std::string> ppd;
  // The destination queue: its PPD when there is no ppd, and where Print
  // submits the job.
  std::optional<std::string> queue;
  std::optional<std::string> plugins;  // the default folders when absent
  std::string printerID = "QX210";
  std::optional<std::string> settings;
  std::optional<Appearance> appearance;
  std::optional<std::string> language;  // a language code; the environment's when absent
  std::vector<Action> actions;
  std::optional<PrintRequest> print;
  bool help = false;
};

// The options of arguments (without the program name); a kUsage failure
// for anything it does not take. Nothing is opened or checked on disk.
[[nodiscard]] std::optional<Failure> ParseCommandLine(std::span<const std::string> arguments, DialogOptions& options);

// The --help text: options, actions and exit statuses.
std::string UsageText();

// The action as it was written ("--choose OVPrintMode=Secure"), for
// messages. Texts are left out: they may be secrets.
std::string DescribeAction(const Action& action);

}  // namespace printdialog
