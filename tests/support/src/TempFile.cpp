#include "qxtest/TempFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qxtest {

TempFile::TempFile(std::string_view bytes, std::string_view prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  const int fd = mkstemp(name.data());
  if (fd >= 0) close(fd);
  path_ = name;
  std::ofstream(path_, std::ios::binary) << bytes;
}

TempFile::~TempFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

PPDPointer OpenPPD(std::string_view text) {
  const TempFile file(text, "qx-ppd");
  return PPDPointer(ppdOpenFile(file.path().c_str()));
}

TempPPD::TempPPD(std::string_view text) : file_(text, "qx-ppd"), ppd_(ppdOpenFile(file_.path().c_str())) {}

std::string ShippedPPDPath() { return std::string(QX_SOURCE_DIR) + "/ppd/QX210.ppd"; }

}  // namespace qxtest
