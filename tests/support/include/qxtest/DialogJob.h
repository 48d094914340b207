// A print job as the dialog sets it up on the platform stand-in: session,
// printer, settings, page format and callback object. Free of GoogleTest,
// so that benchmarks and fuzzers set up their jobs with it too.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"
#include "qxtest/Strings.h"

namespace qxtest {

// The identifier of the printer that the jobs print on unless told otherwise.
inline constexpr const char* kJobPrinterID = "QX210_Office";

// How the job's printer is made: its identifier (none: the session has no
// current printer), its display name (the identifier when null), and
// whether it takes its papers from the PPD.
struct JobPrinter {
  const char* id = kJobPrinterID;
  const char* name = nullptr;
  bool papersFromPPD = false;
};

// One print job as the dialog holds it: a session whose current printer is
// the given one and whose data holds ppd (when given), fresh print
// settings, a page format and the callback object.
class DialogJob {
 public:
  explicit DialogJob(ppd_file_t* ppd, const char* printerID = kJobPrinterID);
  DialogJob(ppd_file_t* ppd, const JobPrinter& printer);
  DialogJob(const DialogJob&) = delete;
  DialogJob& operator=(const DialogJob&) = delete;

  // Makes a printer of that identifier (and name) the session's current one.
  void setPrinter(const char* printerID, const char* name = nullptr);

  PMPrintSession session() const { return session_.get(); }
  PMPrintSettings settings() const { return settings_.get(); }
  PMPrinter printer() const { return printer_.get(); }
  PDEPluginCallback* callback() const { return callback_.get(); }

  // The value stored at the top level of the print settings under key.
  CFTypeRef topLevel(const char* key) const;

 private:
  CFRef<PMPrintSession> session_;
  CFRef<PMPrinter> printer_;
  CFRef<PMPrintSettings> settings_;
  CFRef<PMPageFormat> format_;
  CFRef<PDEPluginCallback*> callback_;
};

}  // namespace qxtest
