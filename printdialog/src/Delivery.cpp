#include "Delivery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "Descriptors.h"
#include "platform/Foundation.h"

extern char** environ;

namespace printdialog {
namespace {

// This process's environment with PRINTER set to printer and PPD to
// ppdPath, or taken out.
std::vector<std::string> FilterEnvironment(const std::string& printer, const std::optional<std::string>& ppdPath) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "PPD=", 4) != 0 && std::strncmp(*entry, "PRINTER=", 8) != 0) {
      environment.emplace_back(*entry);
    }
  }
  environment.push_back("PRINTER=" + printer);
  if (ppdPath) {
    environment.push_back("PPD=" + *ppdPath);
  }
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& string : strings) {
    pointers.push_back(string.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

Failure Failed(std::string message) { return Failure{ExitStatus::kDeliveryFailed, std::move(message)}; }

// Copies what the filter writes from fd to outputFD until the filter closes
// it. After a failed write the rest is read and dropped, so that the filter
// runs to its end; the errno of that write, or 0.
int CopyOutput(int fd, int outputFD) {
  int writeError = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return writeError;
    }
    if (writeError == 0 && !WriteAll(outputFD, buffer, static_cast<size_t>(got))) {
      writeError = errno;
    }
  }
}

std::optional<Failure> WaitFor(pid_t pid, const std::string& program) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return Failed("lost the filter " + program + ": " + std::strerror(errno));
    }
  }
  if (WIFSIGNALED(status)) {
    return Failed("the filter " + program + " was ended by signal " + std::to_string(WTERMSIG(status)));
  }
  if (WEXITSTATUS(status) != 0) {
    return Failed("the filter " + program + " exited with status " + std::to_string(WEXITSTATUS(status)));
  }
  return std::nullopt;
}

// Runs the filter with its standard output into a pipe, and copies that to
// outputFD, so that a write that fails there is seen here.
std::optional<Failure> Spawn(const std::string& program, std::vector<std::string>& arguments,
                             std::vector<std::string>& environment, int outputFD, const std::string& outputName) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    return Failed(std::string("cannot make a pipe for the filter: ") + std::strerror(errno));
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // The filter starts with SIGPIPE at its default, as the spooler starts
  // it, whatever this process does with the signal.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  int writeError = 0;
  {
    // The read end closes before the wait: a filter still writing after a
    // failed copy then gets SIGPIPE instead of blocking on a full pipe.
    const FileDescriptor readEnd(fds[0]);
    if (error != 0) {
      return Failed("cannot run the filter " + program + ": " + std::strerror(error));
    }
    writeError = CopyOutput(readEnd.get(), outputFD);
  }
  std::optional<Failure> failure = WaitFor(pid, program);
  if (writeError != 0) {
    return Failed("cannot write the filter's output to " + outputName + ": " + std::strerror(writeError) +
                  "; the job was not printed whole");
  }
  return failure;
}

// The output file, made or emptied, of mode 0600 also when it was there
// with another: it holds the job's credentials. A device or a pipe is
// written as it is.
int OpenOutput(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  struct stat info {};
  if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != 0600 &&
      fchmod(fd, 0600) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<Failure> RunFilter(const PrintRequest& request, const JobOptions& options, const std::string& printer,
                                 const std::optional<std::string>& ppdPath) {
  const std::string& program = *request.filter;
  std::vector<std::string> arguments = {printer,
                                        "1",
                                        CFStringToStdString(NSUserName()),
                                        JobTitle(request),
                                        std::to_string(request.copies),
                                        EncodeJobOptions(options),
                                        request.job};
  std::vector<std::string> environment = FilterEnvironment(printer, ppdPath);
  if (!request.output) {
    return Spawn(program, arguments, environment, STDOUT_FILENO, "standard output");
  }
  const int outputFD = OpenOutput(*request.output);
  if (outputFD < 0) {
    return Failed("cannot write " + *request.output + ": " + std::strerror(errno));
  }
  std::optional<Failure> failure = Spawn(program, arguments, environment, outputFD, *request.output);
  if (close(outputFD) != 0 && !failure) {
    failure = Failed("cannot write the filter's output to " + *request.output + ": " + std::strerror(errno));
  }
  return failure;
}

std::optional<Failure> SubmitToQueue(const PrintRequest& request, const JobOptions& queued, int& jobID) {
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, request.queue->c_str(), request.job.c_str(),
                                JobTitle(request).c_str(), queued.count(), queued.options());
  if (id <= 0) {
    return Failed("the queue " + *request.queue + " did not take the job: " + cupsLastErrorString());
  }
  jobID = id;
  return std::nullopt;
}

}  // namespace printdialog
