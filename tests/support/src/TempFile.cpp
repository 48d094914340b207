/*
 * Creates a uniquely named file, fills it and removes it on destruction.
 */
#include "qxtest/TempFile.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace qxtest {

TempFile::TempFile(std::string_view bytes, std::string_view prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  // Replaces the X's inside name itself, so path_ can only be taken from it afterwards.
  const int fd = mkstemp(name.data());
  if (fd >= 0) close(fd);
  path_ = name;
  std::ofstream(path_, std::ios::binary) << bytes;
}

TempFile::~TempFile() {
  // Passing an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

}  // namespace qxtest
