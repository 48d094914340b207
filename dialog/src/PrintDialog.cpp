#include "PrintDialog.h"

#include <unistd.h>

#include <fstream>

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

// Everything up to the first action: the settings, the PPD, the printing
// objects and the panels.
std::optional<Failure> SetUp(const DialogOptions& options, const ProgramPaths& paths, Dialog& dialog,
                             std::ostream& err) {
  if (std::optional<Failure> failure = CheckInputs(options)) {
    return failure;
  }
  CFRef<PMPrintSettings> settings;
  if (options.settings) {
    if (std::optional<std::string> reason = ReadPrintSettingsFile(*options.settings, settings)) {
      return Failure{ExitStatus::kUnreadableSettings, *reason + "; it is left as it was"};
    }
  } else {
    PMPrintSettings fresh = nullptr;
    PMCreatePrintSettings(&fresh);
    settings = CFRef<PMPrintSettings>::adopt(fresh);
  }
  if (options.language) {
    UsePreferredLanguage(*options.language);
  }
  if (options.ppd) {
    const CupsLanguageScope language;
    if (std::optional<Failure> failure = OpenPPD(*options.ppd, dialog.ppd)) {
      return failure;
    }
    dialog.ppdPath = *options.ppd;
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

// Print: every panel is asked; then the job goes to the outputs asked for.
ExitStatus Print(Dialog& dialog, const PrintRequest& request, const std::string& printer, std::ostream& out,
                 std::ostream& err) {
  bool agreed = true;
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    agreed = panel->shouldPrint() && agreed;
  }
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
  if (request.dumpOptions) {
    DumpJobOptions(options, out);
  }
  out.flush();
  std::optional<std::string> ppdPath = dialog.ppd ? std::optional(dialog.ppdPath) : std::nullopt;
  std::optional<Failure> failure;
  if (request.filter) {
    failure = RunFilter(request, options, printer, ppdPath);
  }
  if (!failure && request.queue) {
    int jobID = 0;
    failure = SubmitToQueue(request, options, jobID);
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
  if (std::optional<Failure> failure = SetUp(options, paths, dialog, err)) {
    return Stop(*failure, err);
  }
  bool written = true;
  for (const Action& action : options.actions) {
    written = ApplyAction(dialog, action, out, err) && written;
    ReportAlerts(err);
  }
  ExitStatus status = options.print ? Print(dialog, *options.print, options.printerID, out, err) : ExitStatus::kSuccess;
  if (!written && status == ExitStatus::kSuccess) {
    status = ExitStatus::kNotWritten;
  }
  if (options.settings) {
    if (std::optional<std::string> reason = WritePrintSettingsFile(*options.settings, dialog.settings.get())) {
      err << "printdialog: the settings were not saved: " << *reason << "\n";
      // A refused or failed Print keeps its status: it tells that nothing
      // was printed.
      if (status == ExitStatus::kSuccess) {
        status = ExitStatus::kNotWritten;
      }
    }
  }
  out.flush();
  return status;
}

}  // namespace printdialog
