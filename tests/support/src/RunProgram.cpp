/*
 * Spawns a program with its standard output on a pipe, reads the pipe until it ends and then
 * collects the wait status. The argument and environment strings are copied first, because
 * posix_spawnp() takes null-terminated arrays of mutable pointers. RunFilterOnOnePage() puts a
 * small job file and a PPD entry around the same run.
 */
#include "qxtest/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "qxtest/TempFile.h"

extern char** environ;

namespace qxtest {
namespace {

// Keeps the equals sign, so that "PPD=x" gives "PPD=" and the prefix comparison does not also
// match "PPDX=y".
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// This process's environment with the given entries in place of those of
// the same names.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const std::string& own : entries) replaced |= std::strncmp(*entry, own.c_str(), NameOf(own).size()) == 0;
    if (!replaced) merged.emplace_back(*entry);
  }
  merged.insert(merged.end(), entries.begin(), entries.end());
  return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers lead into strings, which must outlive them and stay unmodified.
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// Rules out the -1 of a program that did not start before the wait macros interpret the status.
bool ProgramRun::succeeded() const { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      Errors errors) {
  ProgramRun run;
  int pipeFDs[2];
  // Close-on-exec keeps the pipe's original descriptors out of the program; the duplicates made by
  // the dup2 actions lack the flag and stay open.
  if (arguments.empty() || pipe2(pipeFDs, O_CLOEXEC) != 0) return run;
  std::vector<std::string> argumentStrings = arguments;
  std::vector<std::string> environmentStrings = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(argumentStrings);
  std::vector<char*> envp = Pointers(environmentStrings);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], STDOUT_FILENO);
  if (errors == Errors::kInOutput) {
    posix_spawn_file_actions_adddup2(&actions, pipeFDs[1], STDERR_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  pid_t pid = 0;
  const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The write end must be closed here before reading, or read() would never report the end of the
  // output.
  close(pipeFDs[1]);

  char buffer[4096];
  for (ssize_t n; spawned && (n = read(pipeFDs[0], buffer, sizeof buffer)) > 0;) {
    run.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFDs[0]);
  // Waits only after draining the pipe, since a program blocked on a full pipe would never exit.
  if (spawned) waitpid(pid, &run.status, 0);
  return run;
}

ProgramRun RunFilterOnOnePage(const std::string& program, const std::string& ppdPath, const std::string& options) {
  // job outlives the call, which returns after the wait, so the file exists throughout the run.
  const TempFile job("%!PS-Adobe-3.0\nshowpage\n%%EOF\n", "qx-job");
  return RunProgram({program, "1", "user", "title", "1", options, job.path()}, {"PPD=" + ppdPath});
}

}  // namespace qxtest
