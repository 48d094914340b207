// The dialog's print job as a panel of the core sees it: the job, and the
// panel's session record wired to its core context. For targets that link
// the core (pdecore or one of its variants) besides the test support.
#pragma once

#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"
#include "qxtest/DialogJob.h"

namespace qxtest {

struct CoreJob : DialogJob {
  explicit CoreJob(ppd_file_t* ppd, const char* printerID = kJobPrinterID) : DialogJob(ppd, printerID) {
    record.object = callback();
    record.Context = &context;
  }

  PDECoreContext context;
  PDECoreSession record;
};

}  // namespace qxtest
