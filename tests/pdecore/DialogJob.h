// A print job as the dialog sets it up on the platform stand-in: session,
// printer, settings, page format, callback object, and a panel's session
// record wired to its core context. Free of GoogleTest, so the core's
// benchmarks and fuzzers set up their jobs with it too.
#pragma once

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"

namespace coretest {

// One print job as the dialog holds it: a session whose current printer is
// printerID and whose data holds ppd (when given), fresh print settings, a
// page format, the callback object, and the panel's session record wired to
// its core context.
class DialogJob {
 public:
  explicit DialogJob(ppd_file_t* ppd, const char* printerID = "QX210_Office") {
    PMPrintSession session = nullptr;
    PMCreateSession(&session);
    session_ = CFRef<PMPrintSession>::adopt(session);
    if (printerID != nullptr) setPrinter(printerID);
    if (ppd != nullptr) PMSessionSetPPDReference(session, ppd);
    PMPrintSettings settings = nullptr;
    PMCreatePrintSettings(&settings);
    settings_ = CFRef<PMPrintSettings>::adopt(settings);
    PMPageFormat format = nullptr;
    PMCreatePageFormat(&format);
    format_ = CFRef<PMPageFormat>::adopt(format);
    callback_ = CFRef<PDEPluginCallback*>::adopt(new PDEPluginCallback(session, settings, format, ppd));
    record.object = callback_.get();
    record.Context = &context;
  }

  // Makes a printer of that identifier the session's current one.
  void setPrinter(const char* printerID) {
    PMPrinter printer = nullptr;
    const auto id = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(printerID, kCFStringEncodingUTF8));
    PMPrinterCreate(id.get(), id.get(), &printer);
    PMSessionSetCurrentPMPrinter(session_.get(), printer);
    PMRelease(printer);
  }

  PMPrintSession session() const { return session_.get(); }
  PMPrintSettings settings() const { return settings_.get(); }
  PDEPluginCallback* callback() const { return callback_.get(); }

  // The value stored at the top level of the print settings under key.
  CFTypeRef topLevel(const char* key) const {
    CFTypeRef value = nullptr;
    PMPrintSettingsGetValue(settings(), CFStringMakeConstant(key), &value);
    return value;
  }

  PDECoreContext context;
  PDECoreSession record;

 private:
  CFRef<PMPrintSession> session_;
  CFRef<PMPrintSettings> settings_;
  CFRef<PMPageFormat> format_;
  CFRef<PDEPluginCallback*> callback_;
};

}  // namespace coretest
