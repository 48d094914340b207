// Runs a program as the spooler runs a filter: an argument vector, no
// shell, so no argument needs quoting.
#pragma once

#include <string>
#include <vector>

namespace qxtest {

struct ProgramRun {
  int status = -1;     // the wait status; -1 when the program did not start
  std::string output;  // everything it wrote to standard output

  bool succeeded() const;
};

// What becomes of the program's standard error.
enum class Errors { kDiscarded, kInOutput };

// arguments[0] is the program: a path, or a name looked up in this
// process's PATH. environment holds NAME=VALUE entries that replace or add
// to this process's own. Standard input is /dev/null.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                      Errors errors = Errors::kDiscarded);

// The filter program on a one-page job, as `PROGRAM 1 user title 1 OPTIONS
// JOB` with PPD set to ppdPath.
ProgramRun RunFilterOnOnePage(const std::string& program, const std::string& ppdPath, const std::string& options);

}  // namespace qxtest
