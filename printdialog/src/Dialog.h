// The print dialog's own objects: the destination's PPD, the print session
// with its printer, the print settings, the page format, the callback
// object handed to the panels, and the plug-ins with their panels.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ExitStatus.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"

namespace printdialog {

struct PPDCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PPDFile = std::unique_ptr<ppd_file_t, PPDCloser>;

// A file of this process's own, removed when it goes.
class OwnFile {
 public:
  OwnFile() = default;
  explicit OwnFile(std::string path) : path_(std::move(path)) {}
  OwnFile(OwnFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  OwnFile& operator=(OwnFile&& other) noexcept;
  OwnFile(const OwnFile&) = delete;
  OwnFile& operator=(const OwnFile&) = delete;
  ~OwnFile();

 private:
  std::string path_;
};

// Members are destroyed in reverse order: the panels go first, while the
// callback, the settings and the PPD they borrow are still there.
struct Dialog {
  OwnFile queuePPDFile;  // the queue's PPD as the scheduler gave it
  PPDFile ppd;
  std::string ppdPath;
  CFRef<PMPrintSession> session;
  CFRef<PMPrinter> printer;
  CFRef<PMPrintSettings> settings;
  CFRef<PMPageFormat> pageFormat;
  CFRef<PDEPluginCallback*> callback;
  std::vector<CFRef<PDEPlugIn*>> plugIns;
  std::vector<CFRef<PDEPanel*>> panels;
};

// Opens the PPD at path with libcups, localizes its texts for libcups'
// language and marks its defaults; a kMissingInput failure when it does not
// open as a PPD.
[[nodiscard]] std::optional<Failure> OpenPPD(const std::string& path, PPDFile& ppd);

struct DestinationFreer {
  void operator()(cups_dest_t* destination) const { cupsFreeDests(1, destination); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationFreer>;

struct ConnectionCloser {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, ConnectionCloser>;

// A queue as the scheduler has it, with the connection it came through.
struct QueueOnScheduler {
  Connection http;
  Destination destination;
};

// The CUPS queue from the scheduler (CUPS_SERVER or the client
// configuration); a kMissingInput failure naming the queue when there is no
// such queue or the scheduler cannot be reached.
[[nodiscard]] std::optional<Failure> FindQueue(const std::string& queue, QueueOnScheduler& found);

// The PPD of the CUPS queue, from the scheduler (CUPS_SERVER or the client
// configuration) as a print dialog gets it: opened as OpenPPD opens a file,
// with the destination's options (the queue's defaults and the user's
// lpoptions) marked and made the PPD's defaults, which the panels start
// from. dialog.ppd stays null for a queue without a PPD. A kMissingInput
// failure naming the queue when there is no such queue or the scheduler
// cannot be reached.
[[nodiscard]] std::optional<Failure> OpenQueuePPD(const std::string& queue, Dialog& dialog);

// Makes the print session with the printer printerID (its papers from the
// PPD, when there is one), the page format on the PPD's default paper, and
// the callback object over them and settings. Settings without a
// destination paper get the page format's.
void MakePrintingObjects(Dialog& dialog, const std::string& printerID, CFRef<PMPrintSettings> settings);

// The folder printdialog looks in without --plugins: the bundles built
// beside the program (<program folder>/../plugins) when there are any, else
// the installed ones (relativeInstalledDir from the program folder).
std::filesystem::path DefaultPluginDirectory(const std::filesystem::path& programPath,
                                             const std::filesystem::path& relativeInstalledDir);

// Loads every *.plugin bundle in folder, in name order, and asks each
// plug-in for its print dialog panels. A bundle that does not load or gives
// no panels is told on err and passed over.
void LoadPanels(Dialog& dialog, const std::filesystem::path& folder, std::ostream& err);

}  // namespace printdialog
