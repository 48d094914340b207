#include "PrintDialog.h"

#include <unistd.h>

#include <fstream>
#include <utility>
#include <vector>

#include "Actions.h"
#include "Alerts.h"
#include "CommandLine.h"
#include "Delivery.h"
#include "Dialog.h"
#include "JobOptions.h"
#include "Language.h"
#include "SettingsFile.h"
#include "platform/Foundation.h"

namespace printdialog {
namespace {

namespace fs = std::filesystem;

// The folders the snapshots go to, made when missing.
std::optional<Failure> MakeSnapshotFolders(const std::vector<Action>& actions) {
  for (const Action& action : actions) {
    std::error_code error;
    if (action.kind == ActionKind::kSnapshot && !fs::is_directory(action.key, error) &&
        !fs::create_directories(action.key, error)) {
      return Failure{ExitStatus::kMissingInput,
                     "cannot make the snapshot folder " + action.key + (error ? ": " + error.message() : "")};
    }
  }
  return std::nullopt;
}

// The files the run needs, checked before anything else happens.
std::optional<Failure> CheckInputs(const DialogOptions& options) {
  if (options.print) {
    if (fs::is_directory(options.print->job) || !std::ifstream(options.print->job)) {
      return Failure{ExitStatus::kMissingInput, "cannot read the job " + options.print->job};
    }
    if (options.print->filter && access(options.print->filter->c_str(), X_OK) != 0) {
      return Failure{ExitStatus::kMissingInput, "cannot run the filter " + *options.print->filter};
    }
  }
  if (options.plugins && !fs::is_directory(*options.plugins)) {
    return Failure{ExitStatus::kMissingInput, "no plug-in folder " + *options.plugins};
  }
  return MakeSnapshotFolders(options.actions);
}

void SetAppearance(const std::optional<Appearance>& appearance) {
  if (!appearance) {
    return;
  }
  NSSetInterfaceStyleDark(*appearance == Appearance::kDark);
}

// The destination's PPD: the file --ppd names, else the queue's from the
// scheduler. Without either there is none, and so no panel. A queue named
// must be there in either case.
std::optional<Failure> OpenDestinationPPD(const DialogOptions& options, Dialog& dialog, std::ostream& err) {
  const CupsLanguageScope language;
  if (options.ppd) {
    // The queue the job goes to is there, though its PPD is not used.
    QueueOnScheduler queue;
    if (std::optional<Failure> failure = options.queue ? FindQueue(*options.queue, queue) : std::nullopt) {
      return failure;
    }
    dialog.ppdPath = *options.ppd;
    return OpenPPD(*options.ppd, dialog.ppd);
  }
  if (!options.queue) {
    err << "printdialog: no PPD (neither --ppd nor --queue names one), so no panel is shown\n";
    return std::nullopt;
  }
  std::optional<Failure> failure = OpenQueuePPD(*options.queue, dialog);
  if (!failure && !dialog.ppd) {
    err << "printdialog: the queue " << *options.queue << " has no PPD, so no panel is shown\n";
  }
  return failure;
}

// Everything up to the first action: the settings, the PPD, the printing
// objects and the panels. Where the settings came from goes to origin, for
// writing them back.
std::optional<Failure> SetUp(const DialogOptions& options, const ProgramPaths& paths, Dialog& dialog,
                             SettingsFileOrigin& origin, std::ostream& err) {
  if (std::optional<Failure> failure = CheckInputs(options)) {
    return failure;
  }
  CFRef<PMPrintSettings> settings;
  if (options.settings) {
    StoredSettings stored;
    if (std::optional<std::string> reason = ReadPrintSettingsFile(*options.settings, stored)) {
      return Failure{ExitStatus::kUnreadableSettings, *reason + "; it is left as it was"};
    }
    settings = std::move(stored.settings);
    origin = std::move(stored.origin);
  } else {
    PMPrintSettings fresh = nullptr;
    PMCreatePrintSettings(&fresh);
    settings = CFRef<PMPrintSettings>::adopt(fresh);
  }
  if (options.language) {
    UsePreferredLanguage(*options.language);
  }
  if (std::optional<Failure> failure = OpenDestinationPPD(options, dialog, err)) {
    return failure;
  }
  SetAppearance(options.appearance);
  MakePrintingObjects(dialog, options.printerID, std::move(settings));
  StartAlerts();
  const fs::path folder =
      options.plugins ? fs::path(*options.plugins) : DefaultPluginDirectory(paths.program, paths.relativeInstalledDir);
  LoadPanels(dialog, folder, err);
  ReportAlerts(err);
  return CheckActions(dialog, options.actions);
}

// The top-level entries of print settings, kept to be put back.
class TopLevelEntries {
 public:
  explicit TopLevelEntries(PMPrintSettings settings) : settings_(settings) {
    for (const CFRef<CFStringRef>& key : Keys()) {
      CFTypeRef value = nullptr;
      PMPrintSettingsGetValue(settings_, key.get(), &value);
      kept_.emplace_back(key, CFRef<CFTypeRef>::retain(value));
    }
  }

  // Every entry as it was kept: changed ones get their old value back, new
  // ones go.
  void restore() const {
    for (const CFRef<CFStringRef>& key : Keys()) {
      PMPrintSettingsSetValue(settings_, key.get(), nullptr, false);
    }
    for (const auto& [key, value] : kept_) {
      PMPrintSettingsSetValue(settings_, key.get(), value.get(), false);
    }
  }

 private:
  std::vector<CFRef<CFStringRef>> Keys() const {
    CFArrayRef keys = nullptr;
    std::vector<CFRef<CFStringRef>> list;
    if (PMPrintSettingsCopyKeys(settings_, &keys) == noErr) {
      auto owned = CFRef<CFArrayRef>::adopt(keys);
      for (CFTypeRef key : owned->values()) {
        list.push_back(CFRef<CFStringRef>::retain(static_cast<CFStringRef>(key)));
      }
    }
    return list;
  }

  PMPrintSettings settings_;
  std::vector<std::pair<CFRef<CFStringRef>, CFRef<CFTypeRef>>> kept_;
};

// Every panel is asked. A panel that agrees copies the job's values to the
// top level of the print settings; when another refuses, the top level is
// put back as it was, so that no job option of a refused Print (a partial
// key among them) stays in the settings.
bool AskThePanels(Dialog& dialog) {
  const TopLevelEntries before(dialog.settings.get());
  bool agreed = true;
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    agreed = panel->shouldPrint() && agreed;
  }
  if (!agreed) {
    before.restore();
  }
  return agreed;
}

// Print: every panel is asked; then the job goes to the outputs asked for.
// --dump-options shows what is sent: the queue's options with a queue, else
// the filter's.
ExitStatus Print(Dialog& dialog, const PrintRequest& request, const std::string& printer, std::ostream& out,
                 std::ostream& err) {
  const bool agreed = AskThePanels(dialog);
  ReportAlerts(err);
  if (!agreed) {
    err << "printdialog: printing was refused; nothing was printed\n";
    return ExitStatus::kPrintRefused;
  }
  JobOptions options;
  if (!CollectJobOptions(dialog.settings.get(), request, options)) {
    err << "printdialog: the print settings give no job options\n";
    return ExitStatus::kDeliveryFailed;
  }
  JobOptions queued;
  if (request.queue) {
    MakeQueueJobOptions(options, request, queued);
  }
  if (request.dumpOptions) {
    DumpJobOptions(request.queue ? queued : options, out);
  }
  out.flush();
  std::optional<std::string> ppdPath = dialog.ppd ? std::optional(dialog.ppdPath) : std::nullopt;
  std::optional<Failure> failure;
  if (request.filter) {
    failure = RunFilter(request, options, printer, ppdPath);
  }
  if (!failure && request.queue) {
    int jobID = 0;
    failure = SubmitToQueue(request, queued, jobID);
    if (!failure) {
      out << "request id is " << *request.queue << "-" << jobID << "\n";
    }
  }
  if (failure) {
    err << "printdialog: " << failure->message << "\n";
    return failure->status;
  }
  return ExitStatus::kSuccess;
}

// The actions in order; the run goes on past one that is not taken.
ExitStatus ApplyActions(Dialog& dialog, const DialogOptions& options, std::ostream& out, std::ostream& err) {
  size_t refused = 0;
  bool written = true;
  for (const Action& action : options.actions) {
    const ActionOutcome outcome = ApplyAction(dialog, action, out, err);
    refused += outcome == ActionOutcome::kRefused ? 1 : 0;
    written = written && outcome != ActionOutcome::kNotWritten;
    ReportAlerts(err);
  }
  if (refused > 0) {
    err << "printdialog: " << refused << (refused == 1 ? " action was" : " actions were") << " not taken"
        << (options.print ? "; nothing was printed" : "") << "\n";
    return ExitStatus::kActionRefused;
  }
  return written ? ExitStatus::kSuccess : ExitStatus::kNotWritten;
}

ExitStatus Stop(const Failure& failure, std::ostream& err) {
  err << "printdialog: " << failure.message << "\n";
  return failure.status;
}

}  // namespace

ExitStatus RunPrintDialog(std::span<const std::string> arguments, const ProgramPaths& paths, std::ostream& out,
                          std::ostream& err) {
  DialogOptions options;
  if (std::optional<Failure> failure = ParseCommandLine(arguments, options)) {
    return Stop(*failure, err);
  }
  if (options.help) {
    out << UsageText();
    return ExitStatus::kSuccess;
  }
  Dialog dialog;
  SettingsFileOrigin origin;
  if (std::optional<Failure> failure = SetUp(options, paths, dialog, origin, err)) {
    return Stop(*failure, err);
  }
  ExitStatus status = ApplyActions(dialog, options, out, err);
  if (options.print && status != ExitStatus::kActionRefused) {
    const ExitStatus printed = Print(dialog, *options.print, options.printerID, out, err);
    status = printed != ExitStatus::kSuccess ? printed : status;
  }
  if (options.settings) {
    if (std::optional<std::string> reason = WritePrintSettingsFile(*options.settings, dialog.settings.get(), origin)) {
      err << "printdialog: the settings were not saved: " << *reason << "\n";
      // A refused or failed Print, or an action not taken, keeps its
      // status: it tells that nothing was printed.
      if (status == ExitStatus::kSuccess) {
        status = ExitStatus::kNotWritten;
      }
    }
  }
  out.flush();
  return status;
}

}  // namespace printdialog
