/*
 * Fills a Dialog in stages: the PPD from a file or from a queue's scheduler, then the session,
 * printer, page format, settings and callback, then the panels of the plug-in bundles. The order
 * matters, since the printing objects are built from the PPD and the plug-ins are asked for panels
 * with the finished callback. A PPD or queue that cannot be had comes back as a Failure, while a
 * plug-in that cannot be used is only reported on err and passed over.
 */
#include "Dialog.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/Foundation.h"

namespace printdialog {
namespace {

namespace fs = std::filesystem;

CFRef<CFStringRef> String(const std::string& utf8) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8));
}

// The printer's paper of the PPD's marked page size, else its first paper;
// null without papers.
PMPaper DefaultPaper(PMPrinter printer, ppd_file_t* ppd) {
  CFArrayRef papers = nullptr;
  if (PMPrinterGetPaperList(printer, &papers) != noErr || CFArrayGetCount(papers) == 0) {
    return nullptr;
  }
  const ppd_choice_t* marked = ppd != nullptr ? ppdFindMarkedChoice(ppd, "PageSize") : nullptr;
  // Without a marked choice markedID stays null, no paper matches in the loop, and the first paper
  // is returned. With PageSize marked A4, the paper whose ID is A4 wins wherever it stands in the
  // list.
  CFRef<CFStringRef> markedID = marked != nullptr ? String(marked->choice) : nullptr;
  for (CFTypeRef value : papers->values()) {
    auto paper = const_cast<PMPaper>(static_cast<const OpaquePMPaper*>(value));
    CFStringRef paperID = nullptr;
    if (markedID && PMPaperGetID(paper, &paperID) == noErr && CFEqual(paperID, markedID.get())) {
      return paper;
    }
  }
  return const_cast<PMPaper>(static_cast<const OpaquePMPaper*>(CFArrayGetValueAtIndex(papers, 0)));
}

std::vector<fs::path> BundlesIn(const fs::path& folder) {
  std::vector<fs::path> bundles;
  std::error_code error;
  // With the error code passed, a missing or unreadable folder gives an empty list instead of an
  // exception.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".plugin" && entry.is_directory(error)) {
      bundles.push_back(entry.path());
    }
  }
  // Directory order is unspecified; sorting makes the plug-ins load, and their panels appear, in
  // the same order on every run.
  std::sort(bundles.begin(), bundles.end());
  return bundles;
}

// The bundle's plug-in object, initialised with the bundle; null with the
// reason on err.
CFRef<PDEPlugIn*> MakePlugIn(const fs::path& path, std::ostream& err) {
  NSBundle* bundle = NSBundle::bundleWithPath(String(path.string()).get());
  if (bundle == nullptr) {
    err << "printdialog: " << path.string() << " is not a bundle (no Info.plist with a CFBundleIdentifier)\n";
    return nullptr;
  }
  std::string reason;
  if (!bundle->load(&reason)) {
    err << "printdialog: cannot load " << path.string() << ": " << reason << "\n";
    return nullptr;
  }
  NSObject* object = NSCreateInstance(bundle->principalClass());
  auto* plugIn = dynamic_cast<PDEPlugIn*>(object);
  if (plugIn == nullptr) {
    CFRelease(object);
    err << "printdialog: the principal class of " << path.string() << " is no print dialog plug-in\n";
    return nullptr;
  }
  // Adopted before initWithBundle, so that a plug-in which refuses its bundle is released on the
  // early return.
  auto kept = CFRef<PDEPlugIn*>::adopt(plugIn);
  if (!plugIn->initWithBundle(bundle)) {
    err << "printdialog: the plug-in of " << path.string() << " refused its bundle\n";
    return nullptr;
  }
  return kept;
}

// The destination's own choices become the PPD's defaults, so that the
// panels, which start from the defaults, show what the queue prints with.
void MakeMarksTheDefaults(ppd_file_t* ppd) {
  for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd)) {
    // An option with no marked choice keeps the default it has in the PPD.
    if (const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword)) {
      std::snprintf(option->defchoice, sizeof option->defchoice, "%s", marked->choice);
    }
  }
}

// How long connecting to the scheduler may take.
constexpr int kConnectMilliseconds = 10000;

// The scheduler of CUPS_SERVER or the client configuration.
std::string SchedulerName() {
  const char* server = cupsServer();
  // A server name starting with a slash is a domain socket's path and has no port; otherwise the
  // result reads like "localhost:631".
  return server[0] == '/' ? server : std::string(server) + ":" + std::to_string(ippPort());
}

Failure QueueFailure(const std::string& queue, const std::string& why) {
  return Failure{ExitStatus::kMissingInput, "the queue " + queue + ": " + why};
}

}  // namespace

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
  // Without this check, assigning an object to itself would delete the file it still owns.
  if (this != &other) {
    if (!path_.empty()) {
      unlink(path_.c_str());
    }
    // Emptying other's path leaves one owner, so other's destructor does not delete the file just
    // taken over.
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

OwnFile::~OwnFile() {
  if (!path_.empty()) {
    unlink(path_.c_str());
  }
}

// Opens into a local first: ppd is replaced only on success and keeps its former value on failure.
std::optional<Failure> OpenPPD(const std::string& path, PPDFile& ppd) {
  PPDFile opened(ppdOpenFile(path.c_str()));
  if (!opened) {
    int line = 0;
    const ppd_status_t status = ppdLastError(&line);
    // The line number is added only when libcups gives one, as a file that cannot be opened at all
    // has none.
    return Failure{ExitStatus::kMissingInput, "cannot open the PPD " + path + ": " + ppdErrorString(status) +
                                                  (line > 0 ? " (line " + std::to_string(line) + ")" : "")};
  }
  // The option and choice texts in the user's language, where the PPD has
  // it. libcups reads the texts as UTF-8 whatever the PPD's
  // LanguageEncoding, and says so in lang_encoding, which the panels decode
  // by.
  ppdLocalize(opened.get());
  ppdMarkDefaults(opened.get());
  ppd = std::move(opened);
  return std::nullopt;
}

// Connects, then looks the queue up over that connection. Both stay in found, so that the caller
// can go on using the connection and read the destination's options.
std::optional<Failure> FindQueue(const std::string& queue, QueueOnScheduler& found) {
  found.http = Connection(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMilliseconds, nullptr));
  if (!found.http) {
    return QueueFailure(queue,
                        "cannot reach the scheduler " + SchedulerName() + " (CUPS_SERVER or the client configuration)");
  }
  found.destination = Destination(cupsGetNamedDest(found.http.get(), queue.c_str(), nullptr));
  if (!found.destination) {
    return QueueFailure(queue, "the scheduler " + SchedulerName() + " has no such queue");
  }
  return std::nullopt;
}

std::optional<Failure> OpenQueuePPD(const std::string& queue, Dialog& dialog) {
  QueueOnScheduler found;
  if (std::optional<Failure> failure = FindQueue(queue, found)) {
    return failure;
  }
  char path[1024] = "";
  time_t modified = 0;
  // A modified time of 0 makes the request unconditional, and the empty path lets libcups create a
  // temporary file and put its name there.
  const http_status_t got = cupsGetPPD3(found.http.get(), queue.c_str(), &modified, path, sizeof path);
  // A queue without a PPD is no failure: dialog.ppd and dialog.ppdPath are left as they were.
  if (got == HTTP_STATUS_NOT_FOUND) {
    return std::nullopt;
  }
  if (got != HTTP_STATUS_OK) {
    return QueueFailure(queue, std::string("cannot get its PPD from the scheduler: ") + cupsLastErrorString());
  }
  // Owned before it is parsed, so that the temporary file is also deleted when OpenPPD fails.
  OwnFile file(path);
  if (std::optional<Failure> failure = OpenPPD(path, dialog.ppd)) {
    failure->message += " (the PPD of the queue " + queue + ")";
    return failure;
  }
  // OpenPPD has marked the PPD's defaults; the queue's options are marked over them and then
  // become the defaults. If the PPD defaults Duplex to None and the queue has DuplexNoTumble, the
  // panels start from DuplexNoTumble.
  cupsMarkOptions(dialog.ppd.get(), found.destination->num_options, found.destination->options);
  MakeMarksTheDefaults(dialog.ppd.get());
  dialog.ppdPath = path;
  dialog.queuePPDFile = std::move(file);
  return std::nullopt;
}

void MakePrintingObjects(Dialog& dialog, const std::string& printerID, CFRef<PMPrintSettings> settings) {
  PMPrintSession session = nullptr;
  PMCreateSession(&session);
  dialog.session = CFRef<PMPrintSession>::adopt(session);
  PMPrinter printer = nullptr;
  PMPrinterCreate(String(printerID).get(), String(printerID).get(), &printer);
  dialog.printer = CFRef<PMPrinter>::adopt(printer);
  if (dialog.ppd) {
    // The papers must be in the printer before DefaultPaper is called below, which picks from the
    // printer's list.
    PMPrinterAddPapersFromPPD(printer, dialog.ppd.get());
    PMSessionSetPPDReference(session, dialog.ppd.get());
  }
  PMSessionSetCurrentPMPrinter(session, printer);

  PMPageFormat format = nullptr;
  PMPaper paper = DefaultPaper(printer, dialog.ppd.get());
  if (paper != nullptr) {
    PMCreatePageFormatWithPMPaper(&format, paper);
  } else {
    PMCreatePageFormat(&format);
  }
  dialog.pageFormat = CFRef<PMPageFormat>::adopt(format);

  PMPaper destination = nullptr;
  // Settings that already name a destination paper, such as restored ones, keep it; the default
  // paper only fills the gap.
  if (paper != nullptr && PMPrintSettingsGetDestinationPaper(settings.get(), &destination) != noErr) {
    PMPrintSettingsSetDestinationPaper(settings.get(), paper);
  }
  // Moved in before the callback is made: the parameter is empty from here on, so the callback
  // takes its pointer from dialog.settings.
  dialog.settings = std::move(settings);
  dialog.callback =
      CFRef<PDEPluginCallback*>::adopt(new PDEPluginCallback(session, dialog.settings.get(), format, dialog.ppd.get()));
}

fs::path DefaultPluginDirectory(const fs::path& programPath, const fs::path& relativeInstalledDir) {
  const fs::path programDir = programPath.parent_path();
  const fs::path built = programDir.parent_path() / "plugins";
  // For a program at /x/build/bin/printdialog this looks in /x/build/plugins, which is taken only
  // if it holds at least one .plugin folder.
  if (!BundlesIn(built).empty()) {
    return built;
  }
  // Resolves ".." by text alone, without touching the disk: /usr/bin with ../lib/plugins gives
  // /usr/lib/plugins, whether or not that exists.
  return (programDir / relativeInstalledDir).lexically_normal();
}

void LoadPanels(Dialog& dialog, const fs::path& folder, std::ostream& err) {
  for (const fs::path& path : BundlesIn(folder)) {
    CFRef<PDEPlugIn*> plugIn = MakePlugIn(path, err);
    if (!plugIn) {
      continue;
    }
    CFRef<CFArrayRef> panels = plugIn->PDEPanelsForType(kPDEPrintDialogType, dialog.callback.get());
    if (!panels) {
      err << "printdialog: " << path.filename().string() << " has no panel for this destination\n";
    }
    for (CFTypeRef value : panels ? panels->values() : std::vector<CFTypeRef>{}) {
      auto* panel = dynamic_cast<PDEPanel*>(const_cast<CFObject*>(value));
      if (panel != nullptr) {
        // Retained because the array that holds the panel is released at the end of this pass.
        dialog.panels.push_back(CFRef<PDEPanel*>::retain(panel));
      }
    }
    // The plug-in is kept for as long as the dialog holds it, even when it gave no panel.
    dialog.plugIns.push_back(std::move(plugIn));
  }
}

}  // namespace printdialog
