// PPDs parsed by libcups for tests: from text in a temporary file, or
// from a file opened as the dialog opens it.
#pragma once

#include <cups/ppd.h>

#include <memory>
#include <string>
#include <string_view>

#include "qxtest/TempFile.h"

namespace qxtest {

struct PPDClose {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};
using PPDPointer = std::unique_ptr<ppd_file_t, PPDClose>;

// The PPD text written to a temporary file and opened with libcups; null
// when libcups does not read it. The file is gone again on return.
PPDPointer OpenPPD(std::string_view text);

// A PPD text in a temporary file, opened with libcups; file and PPD go when
// the object does. get() is null when libcups does not read the text.
class TempPPD {
 public:
  explicit TempPPD(std::string_view text);
  TempPPD(const TempPPD&) = delete;
  TempPPD& operator=(const TempPPD&) = delete;

  ppd_file_t* get() const { return ppd_.get(); }
  const std::string& path() const { return file_.path(); }

 private:
  TempFile file_;
  PPDPointer ppd_;
};

// The PPD at path opened with libcups and its defaults marked, as the
// dialog opens a destination's PPD; null when libcups does not read it.
PPDPointer OpenMarkedPPD(const std::string& path);

// The printer's PPD as shipped (ppd/QX210.ppd).
std::string ShippedPPDPath();

}  // namespace qxtest
