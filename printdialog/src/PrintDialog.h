// One run of printdialog: set up the dialog, apply the actions in order,
// print when asked, write the settings back.
#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

#include "ExitStatus.h"

namespace printdialog {

// Where the program finds its plug-ins without --plugins.
struct ProgramPaths {
  std::filesystem::path program;               // the running executable
  std::filesystem::path relativeInstalledDir;  // the installed plug-ins, from its folder
};

// Runs the dialog with arguments (without the program name); reports go to
// out, messages and alerts to err.
ExitStatus RunPrintDialog(std::span<const std::string> arguments, const ProgramPaths& paths, std::ostream& out,
                          std::ostream& err);

}  // namespace printdialog
