#include "Delivery.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

std::optional<Failure> Spawn(const std::string& program, std::vector<std::string>& arguments,
                             std::vector<std::string>& environment, int outputFD) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFD >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFD, STDOUT_FILENO);
  }
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    return Failed("cannot run the filter " + program + ": " + std::strerror(error));
  }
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
  int outputFD = -1;
  if (request.output) {
    outputFD = open(request.output->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (outputFD < 0) {
      return Failed("cannot write " + *request.output + ": " + std::strerror(errno));
    }
  }
  std::optional<Failure> failure = Spawn(program, arguments, environment, outputFD);
  if (outputFD >= 0 && close(outputFD) != 0 && !failure) {
    failure = Failed("cannot write " + *request.output + ": " + std::strerror(errno));
  }
  return failure;
}

std::optional<Failure> SubmitToQueue(const PrintRequest& request, const JobOptions& options, int& jobID) {
  JobOptions submitted;
  int count = 0;
  cups_option_t* copy = nullptr;
  for (int i = 0; i < options.count(); ++i) {
    count = cupsAddOption(options.options()[i].name, options.options()[i].value, count, &copy);
  }
  submitted.adopt(count, copy);
  if (request.copies != 1) {
    submitted.add("copies", std::to_string(request.copies));
  }
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, request.queue->c_str(), request.job.c_str(),
                                JobTitle(request).c_str(), submitted.count(), submitted.options());
  if (id <= 0) {
    return Failed("the queue " + *request.queue + " did not take the job: " + cupsLastErrorString());
  }
  jobID = id;
  return std::nullopt;
}

}  // namespace printdialog
