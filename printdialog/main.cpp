// printdialog: the print dialog host. Everything is in the library; this
// finds the program's own path and passes the arguments on.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "PrintDialog.h"

int main(int argc, char** argv) {
  // A reader that goes away (printdialog ... | head) is a write error the
  // run reports, not a signal that ends it before the settings are saved.
  std::signal(SIGPIPE, SIG_IGN);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const printdialog::ProgramPaths paths{program, QX_RELATIVE_PLUGIN_DIR};
  return static_cast<int>(printdialog::RunPrintDialog(arguments, paths, std::cout, std::cerr));
}
