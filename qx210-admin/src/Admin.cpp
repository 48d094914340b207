/*
 * Runs the administrator's command: it parses the arguments, fetches cupsd.conf from the
 * scheduler, and either reports what the queues expose or replaces the file with an edited text.
 * Privacy and Check both begin with Open, whose Start carries the connection and the text that
 * later steps compare with, edit and restore. Install makes the change in a fixed order: save a
 * copy, upload, wait for the restart, confirm the text served. When the upload or the wait fails,
 * PutBack finds out which file is in force and restores the old one if needed.
 */
#include "Admin.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>

#include "CupsdConf.h"
#include "Findings.h"
#include "SavedCopy.h"
#include "Scheduler.h"

namespace qx210admin {
namespace {

constexpr char kHelp[] =
    "Usage: qx210-admin [options] privacy on|off\n"
    "       qx210-admin [options] check\n"
    "\n"
    "Keeps the QX210's secure print keys and job-accounting credentials private on\n"
    "the CUPS scheduler that CUPS_SERVER names (the local one by default), through\n"
    "its administration interface (/admin/conf/cupsd.conf): run it as root or as\n"
    "a CUPS administrator.\n"
    "\n"
    "  privacy on   adds every job attribute that can carry the key or a credential\n"
    "               to JobPrivateValues in each <Policy> a QX210 queue uses (CUPS's\n"
    "               default private values stay private) and sets LogDebugHistory 0;\n"
    "               the scheduler then restarts. Every other line stays as it was.\n"
    "  privacy off  removes exactly the lines that privacy on added.\n"
    "  check        tells, one line each with its remedy, what another user can read\n"
    "               of the QX210 queues' jobs today.\n"
    "\n"
    "Options:\n"
    "  --queue NAME     count queue NAME as a QX210 queue too (a raw or IPP queue\n"
    "                   that forwards to one); may be repeated. A class with a\n"
    "                   QX210 queue among its members counts as one.\n"
    "  --save-dir DIR   where privacy on|off keeps the file as it was, mode 0600\n"
    "                   (default: $XDG_STATE_HOME/qx210-admin, else\n"
    "                   ~/.local/state/qx210-admin)\n"
    "  --wait SECONDS   how long to wait for the scheduler to come back (default 90)\n"
    "  --help           this text\n"
    "\n"
    "Exit status:\n"
    "  0  done; check: nothing found\n"
    "  1  check: something another user can read, one line each\n"
    "  2  an unknown command or option, or a malformed argument\n"
    "  3  nothing changed: the scheduler, its cupsd.conf or its queues could not be\n"
    "     reached or read, it has no QX210 queue, or the copy could not be saved\n"
    "  4  the scheduler refused the new file, or did not come back with it: the old\n"
    "     file is in force\n"
    "  5  the scheduler did not come back and the old file could not be put back:\n"
    "     restore the saved copy by hand\n";

// The help text repeats this number, so the two change together.
constexpr int kDefaultWaitSeconds = 90;

// The defaults hold for whatever the arguments leave out. The folder may be empty, which matters
// only once a file has to be saved, so Install checks it and not the parser.
struct Request {
  std::vector<std::string> words;  // the command: "privacy on", "check"
  std::vector<std::string> queues;
  std::filesystem::path save_dir = DefaultSaveDir();
  int wait_seconds = kDefaultWaitSeconds;
  bool help = false;
};

// The whole text must be a positive number that fits an int. "90" gives 90; "90s" stops before the
// end, "0" and "-5" are not above 0, and a number too large sets failure, so all of these give
// nullopt.
std::optional<int> Seconds(const std::string& text) {
  int seconds = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (failure != std::errc{} || end != text.data() + text.size() || seconds <= 0) {
    return std::nullopt;
  }
  return seconds;
}

// The request, or nullopt after telling ERR what is wrong.
std::optional<Request> ParseArguments(const std::vector<std::string>& arguments, std::ostream& err) {
  Request request;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    // Options that take a value are refused here when they come last, so each ++index below stays
    // in range. The value is taken as it stands, even when it begins with "-".
    const bool has_value = index + 1 < arguments.size();
    if (argument == "--help") {
      // Parsing goes on after --help, so a malformed argument behind it is still an error.
      request.help = true;
    } else if ((argument == "--queue" || argument == "--save-dir" || argument == "--wait") && !has_value) {
      err << "qx210-admin: " << argument << " needs a value\n";
      return std::nullopt;
    } else if (argument == "--queue") {
      request.queues.push_back(arguments[++index]);
    } else if (argument == "--save-dir") {
      request.save_dir = arguments[++index];
    } else if (argument == "--wait") {
      const std::optional<int> seconds = Seconds(arguments[++index]);
      if (!seconds) {
        // The index has already moved on to the value, so this quotes the value and not "--wait".
        err << "qx210-admin: --wait wants a whole number of seconds above 0, not '" << arguments[index] << "'\n";
        return std::nullopt;
      }
      request.wait_seconds = *seconds;
    } else if (argument.starts_with("-")) {
      err << "qx210-admin: unknown option " << argument << "\n";
      return std::nullopt;
    } else {
      request.words.push_back(argument);
    }
  }
  return request;
}

// The steady clock keeps the wait at its length when the system's time is set meanwhile. A
// deadline is a point in time, so successive waits given the same one share its seconds.
Deadline After(int seconds) { return std::chrono::steady_clock::now() + std::chrono::seconds(seconds); }

// The scheduler and its cupsd.conf, as a change or a check starts from.
struct Start {
  // Install uploads over this same connection and then watches it close.
  Http http;
  // The text exactly as served: the base of the edit, the content of the saved copy and what
  // PutBack restores.
  std::string conf;
};

// Nothing has been changed when this fails, so callers answer nullopt with kUnchanged.
std::optional<Start> Open(std::ostream& err) {
  Start start{Connect(), {}};
  if (!start.http) {
    err << "qx210-admin: the scheduler at " << SchedulerName() << " does not answer\n";
    return std::nullopt;
  }
  const http_status_t status = GetText(start.http.get(), kCupsdConfResource, start.conf);
  if (status != HTTP_STATUS_OK) {
    err << "qx210-admin: the scheduler at " << SchedulerName() << " did not give its cupsd.conf (" << status << " "
        << httpStatus(status) << "): run as root or as a CUPS administrator\n";
    return std::nullopt;
  }
  return start;
}

// Nullopt means the queues could not be read. An empty list is a valid answer, which Privacy and
// Check treat differently.
std::optional<std::vector<QueueFacts>> Queues(http_t* http, const Request& request, std::ostream& err) {
  std::string error;
  std::vector<QueueFacts> queues = QX210Queues(http, request.queues, error);
  if (!error.empty()) {
    err << "qx210-admin: " << error << "\n";
    return std::nullopt;
  }
  return queues;
}

// The <Policy> blocks that the queues' jobs are kept under.
std::vector<std::string> PoliciesInUse(const ConfFacts& facts, const std::vector<QueueFacts>& queues,
                                       std::ostream& err) {
  std::vector<std::string> names;
  for (const QueueFacts& queue : queues) {
    const PolicyPrivacy* policy = facts.PolicyFor(queue.policy);
    if (!policy) {
      err << "qx210-admin: cupsd.conf has no <Policy " << queue.policy << "> for queue " << queue.name
          << ", nor a default policy\n";
      // One queue without a policy discards the names found so far, so the change is made for all
      // queues or for none. Privacy calls this with at least one queue, so an empty result there
      // always means failure.
      return {};
    }
    // Queues often share a policy: if two of three queues resolve to the same block, two names
    // result.
    if (std::find(names.begin(), names.end(), policy->name) == names.end()) {
      names.push_back(policy->name);
    }
  }
  return names;
}

// After the scheduler took NEW: whether it came back serving it.
bool CameBackWith(http_t* http, const std::string& conf, Deadline deadline) {
  std::string served;
  // The order matters: the closing of the old connection shows that the scheduler is going down.
  // Without that wait, the read could be answered before the restart and prove nothing about it.
  // Both waits share one deadline, and the text served must equal conf exactly.
  return WaitUntilClosed(http, deadline) && ReadWhenBack(deadline, served) && served == conf;
}

// Returns kRefused when the old file is in force in the end, and kNotRestored when that could not
// be established.
ExitStatus PutBack(const std::string& old, const std::filesystem::path& saved, const Request& request,
                   std::ostream& err) {
  // This is a fresh wait of full length, so a run that fails after waiting for the new file can
  // take about twice --wait.
  const Deadline deadline = After(request.wait_seconds);
  std::string served;
  if (ReadWhenBack(deadline, served)) {
    // The old text may still be in place, as after a refused upload; then there is nothing to send
    // and no further restart to wait for.
    if (served == old) {
      err << "qx210-admin: the old cupsd.conf is in force\n";
      return ExitStatus::kRefused;
    }
    // A new connection is made because the one in Start may have closed with the restart. The
    // upload must be accepted and the old text then served again, within what is left of the
    // deadline.
    if (Http http = Connect(); http && PutText(http.get(), kCupsdConfResource, old) == HTTP_STATUS_CREATED &&
                               CameBackWith(http.get(), old, deadline)) {
      err << "qx210-admin: the old cupsd.conf is put back and in force\n";
      return ExitStatus::kRefused;
    }
  }
  err << "qx210-admin: the old cupsd.conf could not be put back: copy " << saved.string()
      << " over the scheduler's cupsd.conf (/etc/cups/cupsd.conf) and restart it (systemctl restart cups)\n";
  return ExitStatus::kNotRestored;
}

ExitStatus Install(Start& start, const std::string& conf, const Request& request, std::ostream& out,
                   std::ostream& err) {
  // An unchanged text is not uploaded, which spares the scheduler a restart and leaves no copy
  // behind. Repeating a command that has nothing left to edit ends here.
  if (conf == start.conf) {
    out << "qx210-admin: nothing to change in cupsd.conf at " << SchedulerName() << "\n";
    return ExitStatus::kDone;
  }
  if (request.save_dir.empty()) {
    err << "qx210-admin: no folder for the copy of cupsd.conf: give --save-dir DIR (HOME is not set)\n";
    return ExitStatus::kUnchanged;
  }
  std::string error;
  // The copy must exist before the upload, since it is what PutBack tells the administrator to
  // restore by hand when all else fails.
  const std::filesystem::path saved = SaveCopy(request.save_dir, start.conf, error);
  if (saved.empty()) {
    err << "qx210-admin: cannot keep a copy of cupsd.conf: " << error << "; nothing changed\n";
    return ExitStatus::kUnchanged;
  }
  out << "qx210-admin: cupsd.conf as it was is kept in " << saved.string() << "\n";
  const http_status_t status = PutText(start.http.get(), kCupsdConfResource, conf);
  // Any status but "created" counts as a refusal. PutBack then checks what the scheduler serves
  // instead of assuming that the old file survived.
  if (status != HTTP_STATUS_CREATED) {
    err << "qx210-admin: the scheduler refused the new cupsd.conf (" << status << " " << httpStatus(status)
        << ")\n";
    return PutBack(start.conf, saved, request, err);
  }
  if (!CameBackWith(start.http.get(), conf, After(request.wait_seconds))) {
    err << "qx210-admin: the scheduler did not come back with the new cupsd.conf within " << request.wait_seconds
        << " s\n";
    return PutBack(start.conf, saved, request, err);
  }
  out << "qx210-admin: the scheduler at " << SchedulerName() << " restarted with the new cupsd.conf\n";
  return ExitStatus::kDone;
}

ExitStatus Privacy(bool on, const Request& request, std::ostream& out, std::ostream& err) {
  std::optional<Start> start = Open(err);
  if (!start) {
    return ExitStatus::kUnchanged;
  }
  // Turning privacy off needs only the text of the file, not the queues, so it also works once the
  // last QX210 queue is gone.
  if (!on) {
    return Install(*start, PrivacyOff(start->conf), request, out, err);
  }
  const std::optional<std::vector<QueueFacts>> queues = Queues(start->http.get(), request, err);
  if (!queues) {
    return ExitStatus::kUnchanged;
  }
  if (queues->empty()) {
    err << "qx210-admin: the scheduler at " << SchedulerName()
        << " has no QX210 queue; name a queue that forwards to one with --queue NAME\n";
    return ExitStatus::kUnchanged;
  }
  // The policies are looked up in the same text that PrivacyOn edits, so the names passed on are
  // those of blocks in it.
  const std::vector<std::string> policies = PoliciesInUse(ReadFacts(start->conf), *queues, err);
  if (policies.empty()) {
    return ExitStatus::kUnchanged;
  }
  return Install(*start, PrivacyOn(start->conf, policies), request, out, err);
}

ExitStatus Check(const Request& request, std::ostream& out, std::ostream& err) {
  std::optional<Start> start = Open(err);
  if (!start) {
    return ExitStatus::kUnchanged;
  }
  const std::optional<std::vector<QueueFacts>> queues = Queues(start->http.get(), request, err);
  if (!queues) {
    return ExitStatus::kUnchanged;
  }
  // Having no queue is a good result for a check, whereas privacy on reports it as an error
  // because it has nothing to act on.
  if (queues->empty()) {
    out << "qx210-admin: the scheduler at " << SchedulerName() << " has no QX210 queue\n";
    return ExitStatus::kDone;
  }
  const std::vector<Finding> findings = FindExposures(ReadFacts(start->conf), *queues);
  // Findings go to out, as the command's result, and the status kFound tells a script that there
  // were some.
  for (const Finding& finding : findings) {
    out << FindingLine(finding) << "\n";
  }
  if (findings.empty()) {
    out << "qx210-admin: nothing found: other users read neither the keys nor the credentials\n";
    return ExitStatus::kDone;
  }
  return ExitStatus::kFound;
}

}  // namespace

ExitStatus RunAdmin(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const std::optional<Request> request = ParseArguments(arguments, err);
  if (!request) {
    err << "Try 'qx210-admin --help'.\n";
    return ExitStatus::kUsage;
  }
  // Help is answered before the words are looked at, so it also works with no command or an
  // unknown one.
  if (request->help) {
    out << kHelp;
    return ExitStatus::kDone;
  }
  const std::vector<std::string>& words = request->words;
  // The whole list is compared, so "privacy" alone or "check" with an extra word falls through to
  // the usage error. A match also guarantees that words[1] exists.
  if (words == std::vector<std::string>{"privacy", "on"} || words == std::vector<std::string>{"privacy", "off"}) {
    return Privacy(words[1] == "on", *request, out, err);
  }
  if (words == std::vector<std::string>{"check"}) {
    return Check(*request, out, err);
  }
  err << "qx210-admin: say privacy on, privacy off or check\nTry 'qx210-admin --help'.\n";
  return ExitStatus::kUsage;
}

}  // namespace qx210admin
