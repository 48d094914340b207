/*
 * Opens PPDs with libcups, from text by way of a temporary file or straight from a path.
 */
#include "qxtest/PPD.h"

namespace qxtest {

PPDPointer OpenPPD(std::string_view text) {
  const TempFile file(text, "qx-ppd");
  return PPDPointer(ppdOpenFile(file.path().c_str()));
}

// file_ is declared before ppd_, so the text is on disk before ppdOpenFile() reads it.
TempPPD::TempPPD(std::string_view text) : file_(text, "qx-ppd"), ppd_(ppdOpenFile(file_.path().c_str())) {}

PPDPointer OpenMarkedPPD(const std::string& path) {
  PPDPointer ppd(ppdOpenFile(path.c_str()));
  if (ppd) ppdMarkDefaults(ppd.get());
  return ppd;
}

std::string ShippedPPDPath() { return std::string(QX_SOURCE_DIR) + "/ppd/QX210.ppd"; }

}  // namespace qxtest
