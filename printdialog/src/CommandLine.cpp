/*
 * Turns the program's arguments into DialogOptions, and actions back into text for messages. One
 * table, kOptions, says for each option whether it takes a value and how an action's value is
 * split; parsing and the naming of actions both read it. Arguments are applied one by one to local
 * objects, rules that span several options are checked after the last one, and the caller's
 * options are replaced only when everything succeeded. Text to be typed or pasted may be secret,
 * so the messages built here leave it out.
 */
#include "CommandLine.h"

#include <array>
#include <charconv>
#include <string_view>

#include "Language.h"
#include "platform/CoreFoundation.h"

namespace printdialog {
namespace {

// What an option does with its value (every option but --help, --border,
// --dump-options and the value-less actions takes exactly one).
enum class Setting {
  kHelp,
  kPPD,
  kPlugins,
  kPrinter,
  kSettings,
  kAppearance,
  kLanguage,
  kPrint,
  kTitle,
  kCopies,
  kBorder,
  kDumpOptions,
  kFilter,
  kOutput,
  kQueue,
  // Shared by all the action options; the row's action and form tell them apart.
  kAction,
};

// How an action's value is split.
enum class ValueForm { kNone, kKey, kKeyEqualsValue };

// Rows are filled by position, so the order of the fields matters. A row with a form other than
// kNone must also set takesValue, or its key would be empty and the option refused every time.
struct OptionRow {
  std::string_view name;
  Setting setting;
  bool takesValue;
  ActionKind action = ActionKind::kShow;  // for kAction
  ValueForm form = ValueForm::kNone;      // for kAction
  std::string_view keyIs = "a key";       // what an action's key names, for messages
};

// Each action kind stands in exactly one row, which lets NameOf go back from kind to name. An
// option with a new Setting also needs a case in Apply.
constexpr std::array kOptions{
    OptionRow{"--help", Setting::kHelp, false},
    OptionRow{"--ppd", Setting::kPPD, true},
    OptionRow{"--plugins", Setting::kPlugins, true},
    OptionRow{"--printer", Setting::kPrinter, true},
    OptionRow{"--settings", Setting::kSettings, true},
    OptionRow{"--appearance", Setting::kAppearance, true},
    OptionRow{"--language", Setting::kLanguage, true},
    OptionRow{"--print", Setting::kPrint, true},
    OptionRow{"--title", Setting::kTitle, true},
    OptionRow{"--copies", Setting::kCopies, true},
    OptionRow{"--border", Setting::kBorder, false},
    OptionRow{"--dump-options", Setting::kDumpOptions, false},
    OptionRow{"--filter", Setting::kFilter, true},
    OptionRow{"--output", Setting::kOutput, true},
    OptionRow{"--queue", Setting::kQueue, true},
    OptionRow{"--click", Setting::kAction, true, ActionKind::kClick, ValueForm::kKey},
    OptionRow{"--choose", Setting::kAction, true, ActionKind::kChoose, ValueForm::kKeyEqualsValue},
    OptionRow{"--type", Setting::kAction, true, ActionKind::kType, ValueForm::kKeyEqualsValue},
    OptionRow{"--paste", Setting::kAction, true, ActionKind::kPaste, ValueForm::kKeyEqualsValue},
    OptionRow{"--clear", Setting::kAction, true, ActionKind::kClear, ValueForm::kKey},
    OptionRow{"--save", Setting::kAction, false, ActionKind::kSave},
    OptionRow{"--restore", Setting::kAction, false, ActionKind::kRestore},
    OptionRow{"--ppd-option", Setting::kAction, true, ActionKind::kPPDOption, ValueForm::kKeyEqualsValue},
    OptionRow{"--paper", Setting::kAction, true, ActionKind::kPaper, ValueForm::kKey, "a paper name"},
    OptionRow{"--show", Setting::kAction, false, ActionKind::kShow},
    OptionRow{"--snapshot", Setting::kAction, true, ActionKind::kSnapshot, ValueForm::kKey, "a folder"},
};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    // The whole argument must match: "--ppd=FILE" and shortened names are not found. The pointer
    // returned leads into the constant table and stays valid.
    if (row.name == name) {
      return &row;
    }
  }
  return nullptr;
}

std::string_view NameOf(ActionKind kind) {
  for (const OptionRow& row : kOptions) {
    // The test of setting is needed because rows that are no action carry the default kShow;
    // without it the name of kShow would be "--help", from the first row.
    if (row.setting == Setting::kAction && row.action == kind) {
      return row.name;
    }
  }
  return "";
}

Failure Usage(std::string message) { return Failure{ExitStatus::kUsage, std::move(message) + " (see --help)"}; }

std::optional<Failure> AddAction(const OptionRow& row, const std::string& value, DialogOptions& options) {
  // The whole value starts out as the key, which is already right for kKey. For kNone the value is
  // empty, and so is the key.
  Action action{row.action, value, ""};
  if (row.form == ValueForm::kKeyEqualsValue) {
    // Splits at the first equals sign, so the text may hold more of them: "UserName=a=b" gives the
    // key "UserName" and the value "a=b".
    const size_t equals = value.find('=');
    if (equals == std::string::npos) {
      return Usage(std::string(row.name) + " takes KEY=VALUE");
    }
    action.key = value.substr(0, equals);
    action.value = value.substr(equals + 1);
  }
  // Refuses "=x" and an empty argument. An empty value is allowed: "--type UserName=" goes into
  // the field and types nothing.
  if (row.form != ValueForm::kNone && action.key.empty()) {
    return Usage(std::string(row.name) + " needs " + std::string(row.keyIs));
  }
  // Text to type is UTF-8 or nothing could be typed; it may be a secret,
  // so it is not echoed.
  if ((row.action == ActionKind::kType || row.action == ActionKind::kPaste) &&
      !CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(action.value))) {
    return Usage(std::string(row.name) + " " + action.key + ": the text is not UTF-8");
  }
  // Actions are kept in command line order, which is the order they are applied in.
  options.actions.push_back(std::move(action));
  return std::nullopt;
}

std::optional<int> Copies(std::string_view text) {
  int copies = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), copies);
  // The test of end refuses trailing characters: "12x" parses as 12 but stops before the x. A
  // number too large for int comes back as an error, and "-3" parses but falls below 1.
  if (error != std::errc() || end != text.data() + text.size() || copies < 1 || copies > 9999) {
    return std::nullopt;
  }
  return copies;
}

std::optional<Failure> Apply(const OptionRow& row, const std::string& value, DialogOptions& options,
                             PrintRequest& print) {
  // A repeated setting replaces the earlier one, while actions add up. A case that fails may
  // already have changed options; that does no harm, as the caller then drops the whole object.
  switch (row.setting) {
    case Setting::kHelp:
      // Parsing goes on after --help, so a wrong argument beside it is still reported.
      options.help = true;
      break;
    case Setting::kPPD:
      options.ppd = value;
      break;
    case Setting::kPlugins:
      options.plugins = value;
      break;
    case Setting::kPrinter:
      if (value.empty()) {
        return Usage("--printer needs an identifier");
      }
      options.printerID = value;
      break;
    case Setting::kSettings:
      options.settings = value;
      break;
    case Setting::kAppearance:
      if (value != "dark" && value != "light") {
        return Usage("--appearance takes dark or light, not \"" + value + "\"");
      }
      // Only the two accepted words get this far, so anything but "dark" means light.
      options.appearance = value == "dark" ? Appearance::kDark : Appearance::kLight;
      break;
    case Setting::kLanguage:
      options.language = LanguageOfOption(value);
      if (!options.language) {
        return Usage("--language takes a language code or locale name (ja, ja_JP.UTF-8, C), not \"" + value + "\"");
      }
      break;
    case Setting::kPrint:
      print.job = value;
      break;
    case Setting::kTitle:
      print.title = value;
      break;
    case Setting::kCopies:
      if (std::optional<int> copies = Copies(value)) {
        print.copies = *copies;
        break;
      }
      // Reached only when the text is no valid number; the branch above leaves the switch.
      return Usage("--copies takes a number from 1 to 9999, not \"" + value + "\"");
    case Setting::kBorder:
      print.border = true;
      break;
    case Setting::kDumpOptions:
      print.dumpOptions = true;
      break;
    case Setting::kFilter:
      print.filter = value;
      break;
    case Setting::kOutput:
      print.output = value;
      break;
    case Setting::kQueue:
      if (value.empty()) {
        return Usage("--queue needs a queue name");
      }
      // Kept with the general options, since a queue also makes sense without --print; the print
      // request gets its copy after parsing.
      options.queue = value;
      break;
    case Setting::kAction:
      return AddAction(row, value, options);
  }
  return std::nullopt;
}

// The print options are only meaningful with --print.
std::optional<Failure> CheckPrintOptions(const PrintRequest& print, bool printGiven) {
  // The number of copies has no unset state and is compared with its default, so an explicit
  // --copies 1 passes without --print.
  const bool anyPrintOption =
      print.title || print.copies != 1 || print.border || print.dumpOptions || print.filter || print.output;
  if (!printGiven && anyPrintOption) {
    return Usage("--title, --copies, --border, --dump-options, --filter and --output go with --print");
  }
  if (print.output && !print.filter) {
    return Usage("--output goes with --filter");
  }
  // Catches an empty argument after --print. Only printGiven can tell that from no --print at all.
  if (printGiven && print.job.empty()) {
    return Usage("--print needs a job file");
  }
  return std::nullopt;
}

// With more than one snapshot in the run, each is numbered by its place
// among them, so that a later one does not replace an earlier one.
void NumberSnapshots(std::vector<Action>& actions) {
  // The pointers lead into actions, so the vector must not grow or shrink while they are in use.
  std::vector<Action*> snapshots;
  for (Action& action : actions) {
    if (action.kind == ActionKind::kSnapshot) {
      snapshots.push_back(&action);
    }
  }
  // A single snapshot keeps its empty value, and with it a file name without a number.
  if (snapshots.size() < 2) {
    return;
  }
  for (size_t i = 0; i < snapshots.size(); ++i) {
    // The --snapshot option fills only the key, with the folder, so the value is free for the
    // number. For a snapshot, a click and a snapshot the values are "1" and "2": other actions are
    // not counted.
    snapshots[i]->value = std::to_string(i + 1);
  }
}

// text broken into lines of at most width columns, each after indent.
std::string Wrapped(std::string_view text, size_t indent, size_t width) {
  std::string lines;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    // The last word has no space after it and runs to the end of the text.
    end = end == std::string_view::npos ? text.size() : end;
    const std::string_view word = text.substr(start, end - start);
    // The 1 is the space before the word. With indent 5, width 76 and 66 characters in the line, a
    // word of 4 just fits (5 + 66 + 1 + 4 = 76) and one of 5 starts a new line. A word too long
    // for any line is not split but stands alone, because an empty line is never broken.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      lines += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + std::string(word);
    // Steps over the space. After the last word start lies beyond the end of the text, which ends
    // the loop.
    start = end + 1;
  }
  // The loop writes a line only when the next word does not fit, so the last one is still pending
  // here.
  return lines + std::string(indent, ' ') + line + "\n";
}

// The exit statuses, from the one list of them.
std::string ExitStatusText() {
  std::string text = "\nExit status:\n";
  for (const ExitStatusRow& row : kExitStatusRows) {
    const std::string first = "  " + std::to_string(static_cast<int>(row.status)) + "  ";
    // The text is wrapped with an indent as wide as the number column, then the first line's
    // indent is cut off and the number put in its place. For status 2 the column is "  2  ", 5
    // characters, and further lines start under the text.
    text += first + Wrapped(row.meaning, first.size(), 76).substr(first.size());
  }
  return text + Wrapped(kExitStatusNote, 0, 76);
}

}  // namespace

std::optional<Failure> ParseCommandLine(std::span<const std::string> arguments, DialogOptions& options) {
  // Collected apart from the caller's options, which stay untouched on every failure.
  DialogOptions parsed;
  PrintRequest print;
  bool printGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionRow* row = FindOption(argument);
    if (row == nullptr) {
      // Anything that starts with a dash is called an option, a lone "-" included.
      return Usage(argument.starts_with("-") ? "unknown option " + argument : "unexpected argument " + argument);
    }
    std::string value;
    if (row->takesValue) {
      if (i + 1 == arguments.size()) {
        return Usage(std::string(row->name) + " needs a value");
      }
      // The next argument is taken whatever it looks like: "--title --help" sets the title to
      // "--help". The increment keeps the loop from reading it again as an option.
      value = arguments[++i];
    }
    printGiven = printGiven || row->setting == Setting::kPrint;
    if (std::optional<Failure> failure = Apply(*row, value, parsed, print)) {
      return failure;
    }
  }
  // Has to wait until all arguments are read, because --title may come before --print.
  if (std::optional<Failure> failure = CheckPrintOptions(print, printGiven)) {
    return failure;
  }
  if (printGiven) {
    // Copied only now, so that --queue may also follow --print, and before print is moved away.
    print.queue = parsed.queue;
    parsed.print = std::move(print);
  }
  // The numbers depend on how many snapshots there are in all, so this too comes after the loop.
  NumberSnapshots(parsed.actions);
  options = std::move(parsed);
  return std::nullopt;
}

std::string DescribeAction(const Action& action) {
  std::string text(NameOf(action.kind));
  if (!action.key.empty()) {
    text += " " + action.key;
  }
  // Only choices are shown with their value. For --type and --paste just the key appears, as in
  // "--type SecurePass", since the text may be the secure key.
  if (action.kind == ActionKind::kChoose || action.kind == ActionKind::kPPDOption) {
    text += "=" + action.value;
  }
  return text;
}

std::string UsageText() {
  // This text is written by hand, not made from kOptions, so a change of an option there needs one
  // here as well. Being a raw string, it prints with the line breaks and spaces it has here. Only
  // the exit statuses at the end come from a table.
  return R"(Usage: printdialog [set-up] [actions...] [--print JOB [print options]]

Stands in for the print dialog: opens the destination's PPD, loads the
print dialog plug-ins, and drives their panels as a person would.

Set-up:
  --ppd FILE            the destination's PPD file (without it and without
                        --queue, no panel is made)
  --queue NAME          the destination is the CUPS queue NAME: its PPD and
                        its defaults come from the scheduler (--ppd, when
                        given, names the PPD instead; the queue must still
                        be there), and Print submits the job to it, the
                        key of a Secure job as the IPP attribute
                        job-password, no key in the other modes
  --plugins DIR         the folder of *.plugin bundles (default: the bundles
                        built beside this program, or the installed ones)
  --printer ID          the printer's identifier (default QX210)
  --settings FILE       print settings read at the start when the file
                        exists (a regular file of at most 1 MiB), written
                        back (XML property list, mode 0600) at the end of
                        every run; entries it holds besides the settings
                        are kept as libplist reads them: a value libplist
                        reads leniently (a malformed <date> or <data>) is
                        written as libplist writes what it read
  --appearance dark|light
                        the panels' appearance, also in the snapshots
  --language LANG       the language of the panels and the PPD's texts: a
                        language code or locale name (ja, ja_JP.UTF-8; C
                        for English); default: LANGUAGE, LC_ALL,
                        LC_MESSAGES, LANG as gettext reads them

Actions, applied in order; KEY is a control's row key (OVJobAccount,
UserName, SectionName, OVPrintMode, SecurePass, OVDuplicateJob):
  --click KEY           click a check box
  --choose KEY=CHOICE   pick a pop-up item by its choice keyword
  --type KEY=TEXT       click into a field, type TEXT key by key, leave it
  --paste KEY=TEXT      click into a field, paste TEXT, leave it
  --clear KEY           click into a field, delete its text, leave it
  --save, --restore     the dialog saves or restores the panels' values
  --ppd-option KEY=CHOICE
                        another pane changes a PPD option
  --paper NAME          the destination paper changes (PageSize keyword or
                        display name)
  --show                every panel's controls, their states, its summary
  --snapshot DIR        every panel as it is now as an SVG picture, its name
                        above and its summary beneath: DIR/<panel kind>.svg
                        (jobaccount-panel.svg, security-panel.svg); with more
                        than one --snapshot in the run, the Nth writes
                        DIR/<panel kind>-N.svg. DIR is made when missing

Print:
  --print JOB           Print: every panel is asked; the job file is printed
                        when all agree and every action was taken; with
                        --queue it is submitted to the queue
  --title TEXT          the job's title (default: the job file's name)
  --copies N            copies, 1 to 9999 (default 1)
  --border              the N-up border setting on
  --dump-options        print the job options as they are sent (to the
                        queue with --queue, else to the filter), one
                        name=value a line; a key's value shows as ****
  --filter PROGRAM      run PROGRAM as the spooler runs a filter (named as
                        the printer ID, arguments job-id user title copies
                        options file, PRINTER and PPD in the environment)
  --output FILE         the filter's output, made with mode 0600 (default:
                        standard output)

Alerts a panel shows go to standard error as "alert: TEXT", one line each.
An action the dialog cannot take is told on standard error, and the run
goes on; input that a field's typing rules drop or refuse is told with
what the field then holds (a secure field masked).
)" + ExitStatusText();
}

}  // namespace printdialog
