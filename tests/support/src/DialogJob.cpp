/*
 * Builds the objects of one print job in dependency order: the session first, then its printer and
 * PPD, then settings and page format, and last the callback, which is constructed from the raw
 * pointers. The CFRef members adopt what the create calls hand back, so the job owns those
 * references.
 */
#include "qxtest/DialogJob.h"

namespace qxtest {

DialogJob::DialogJob(ppd_file_t* ppd, const char* printerID) : DialogJob(ppd, JobPrinter{.id = printerID}) {}

DialogJob::DialogJob(ppd_file_t* ppd, const JobPrinter& printer) {
  PMPrintSession session = nullptr;
  PMCreateSession(&session);
  session_ = CFRef<PMPrintSession>::adopt(session);
  // Needs session_ to be set already, because setPrinter() attaches the printer to it.
  if (printer.id != nullptr) setPrinter(printer.id, printer.name);
  if (ppd != nullptr) {
    PMSessionSetPPDReference(session, ppd);
    // printer_ is still empty here when the identifier was null.
    if (printer.papersFromPPD && printer_) PMPrinterAddPapersFromPPD(printer_.get(), ppd);
  }
  PMPrintSettings settings = nullptr;
  PMCreatePrintSettings(&settings);
  settings_ = CFRef<PMPrintSettings>::adopt(settings);
  PMPageFormat format = nullptr;
  PMCreatePageFormat(&format);
  format_ = CFRef<PMPageFormat>::adopt(format);
  callback_ = CFRef<PDEPluginCallback*>::adopt(new PDEPluginCallback(session, settings, format, ppd));
}

void DialogJob::setPrinter(const char* printerID, const char* name) {
  PMPrinter printer = nullptr;
  PMPrinterCreate(Str(printerID).get(), Str(name != nullptr ? name : printerID).get(), &printer);
  printer_ = CFRef<PMPrinter>::adopt(printer);
  PMSessionSetCurrentPMPrinter(session_.get(), printer);
}

CFTypeRef DialogJob::topLevel(const char* key) const {
  CFTypeRef value = nullptr;
  PMPrintSettingsGetValue(settings(), CFStringMakeConstant(key), &value);
  return value;
}

}  // namespace qxtest
