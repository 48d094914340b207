/*
 * Fills the session's context with the model name, print queue and page sizes, and frees local
 * constraint nodes. PDECoreGetPPDPapers hands out the page sizes that PDECoreOnInitialize stored.
 */
#include "pdecore/CoreContext.h"

#include <utility>

#include "pdecore/Constants.h"
#include "pdecore/Debug.h"
#include "pdecore/PPDAccess.h"

_UIConstraintsList::~_UIConstraintsList() {
  _UIConstraintsListLocalCtrl* node = pTopOfLocalCtrl;
  // The exchange moves on to the next node before the current one is deleted. The walk ends at the
  // count or at the end of the chain, whichever comes first.
  for (int32_t i = 0; node != nullptr && i < iNumOfLocalAlloc; ++i) delete std::exchange(node, node->pNext);
}

int32_t PDECoreOnInitialize(PDECoreSession* session) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceCoreOnInitialize));
  PDECoreContext* context = OVPDECoreGetContextArgument(session);
  if (context == nullptr) {
    _LogEnd(trace);
    return 0;
  }
  context->ppdProductName = CFRef<CFStringRef>::retain(CFStringMakeConstant(kOVModelCode));

  PMPrinter printer = nullptr;
  // Printer and PPD are optional: without either, its field is left alone and the result is still
  // 0.
  if (PMSessionGetCurrentPrinter(OVGetPMPrintSession(session), &printer) == noErr && printer != nullptr) {
    context->printQueueName = CFRef<CFStringRef>::retain(PMPrinterGetID(printer));
    _DebugLog(trace, CFStringMakeConstant(kTracePrintQueueName), context->printQueueName.get());
  }

  ppd_file_t* ppd = nullptr;
  if (GetPPDReference(session, &ppd) == noErr && ppd != nullptr) {
    SetupPPDUIOption(&context->ppdPapers, ppd, kPPDKeywordPageSize);
    FreePPDReference(ppd);
  }
  _LogEnd(trace);
  return 0;
}

_PPDUIOption* PDECoreGetPPDPapers(PDECoreSession* session) {
  PDECoreContext* context = OVPDECoreGetContextArgument(session);
  // Points into the context, so the caller must not free it.
  return context != nullptr ? &context->ppdPapers : nullptr;
}
