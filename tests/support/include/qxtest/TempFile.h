// A file that lives as long as a test needs it.
#pragma once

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

}  // namespace qxtest
