// Files and PPDs that live as long as a test needs them.
#pragma once

#include <cups/ppd.h>

#include <memory>
#include <string>
#include <string_view>

namespace qxtest {

// A file of the given bytes in the temporary directory, with a name of its
// own (tests may run in parallel processes), removed when the object goes.
class TempFile {
 public:
  explicit TempFile(std::string_view bytes, std::string_view prefix = "qx-test");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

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

// The printer's PPD as shipped (ppd/QX210.ppd).
std::string ShippedPPDPath();

}  // namespace qxtest
