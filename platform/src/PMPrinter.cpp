// The printer: a print queue's identifier, its name and its papers.
#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPrinter.h"

using qx::pm::As;
using qx::pm::Printer;

// Copies both strings, so that a caller changing a mutable string later cannot rename the printer.
// The paper list starts empty.
Printer::Printer(CFStringRef printerID, CFStringRef name)
    : printerID_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(printerID))),
      name_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(name))),
      papers_(CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable())) {}

CFRef<CFStringRef> Printer::description() const {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(CFSTR("<PMPrinter %@>"), printerID()));
}

OSStatus PMPrinterCreate(CFStringRef printerID, CFStringRef name, PMPrinter* printer) {
  if (CFGetTypeID(printerID) != CFStringGetTypeID() || CFGetTypeID(name) != CFStringGetTypeID()) {
    // A null out pointer is refused too, by Make, before a printer is allocated.
    return kPMInvalidParameter;
  }
  return qx::pm::Make<Printer>(printer, printerID, name);
}

CFStringRef PMPrinterGetID(PMPrinter printer) {
  const auto* object = As<Printer>(printer);
  // The string still belongs to the printer: a caller that outlives it must retain the string.
  return object != nullptr ? object->printerID() : nullptr;
}

CFStringRef PMPrinterGetName(PMPrinter printer) {
  const auto* object = As<Printer>(printer);
  return object != nullptr ? object->name() : nullptr;
}

OSStatus PMPrinterGetPaperList(PMPrinter printer, CFArrayRef* papers) {
  // Hands out the printer's own list, not a copy, so papers added later show up in it.
  return qx::pm::Read<Printer>(printer, papers, &Printer::papers);
}
