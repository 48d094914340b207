// printdialog: the print dialog host. Everything is in the library; this
// finds the program's own path and passes the arguments on.
#include <sys/prctl.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "PrintDialog.h"

int main(int argc, char** argv) {
  // The run holds the secure print key (typed, read from the settings file,
  // sent on): no core dump of it, and no other process of the user may
  // trace it or read its memory.
  prctl(PR_SET_DUMPABLE, 0);
  // A reader that goes away (printdialog ... | head) must not end the run
  // before the settings are saved: the rest of the output is dropped, as a
  // filter drops its stream when the printer side closes.
  std::signal(SIGPIPE, SIG_IGN);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const printdialog::ProgramPaths paths{program, QX_RELATIVE_PLUGIN_DIR};
  return static_cast<int>(printdialog::RunPrintDialog(arguments, paths, std::cout, std::cerr));
}
