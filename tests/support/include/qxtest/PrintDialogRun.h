// What the suites that drive printdialog in process share: one run as its
// command line would make it, a file's bytes, and a scratch folder of the
// running test. Header only, for GoogleTest suites that link printdialog_lib.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PrintDialog.h"

namespace qxtest {

struct RunResult {
  printdialog::ExitStatus status;
  std::string out;
  std::string err;
};

// printdialog with arguments (without the program name).
inline RunResult RunInProcess(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const printdialog::ExitStatus status =
      printdialog::RunPrintDialog(arguments, {"/nonexistent/bin/printdialog", "."}, out, err);
  return RunResult{status, out.str(), err.str()};
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty folder named after the running test, directly in the temporary
// folder: a parameterised test's name "Name/Param" gives "Name-Param", so
// that removing the folder removes all it made.
inline std::filesystem::path MakeTestFolder(const std::string& prefix) {
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + std::to_string(getpid()) + "-" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace qxtest
