// tarnfilter: the QX210's CUPS filter. Everything but the process setup is
// in the library (TarnFilter.h).
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tarnfilter/ArgumentScrub.h"
#include "tarnfilter/ByteIO.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/PipeDrain.h"
#include "tarnfilter/TarnFilter.h"

namespace {

volatile std::sig_atomic_t g_stop_requested = 0;

extern "C" void OnTerminate(int) { g_stop_requested = 1; }

// SIGPIPE ignored: a printer connection that closes makes write() fail and
// the job end quietly, instead of killing the filter mid-line. SIGTERM (the
// spooler's cancel) sets a flag; it is blocked except while the filter waits
// for input, where it ends the wait and the job is closed cleanly.
void InstallSignals(tarnfilter::StopSignal* stop) {
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction action {};
  action.sa_handler = OnTerminate;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait returns on the signal
  sigaction(SIGTERM, &action, nullptr);
  sigset_t term;
  sigemptyset(&term);
  sigaddset(&term, SIGTERM);
  sigprocmask(SIG_BLOCK, &term, &stop->wait_mask);
  sigdelset(&stop->wait_mask, SIGTERM);
}

// The job's locale, as a program reads it: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty.
const char* JobLocale() {
  for (const char* name : tarnfilter::kEnvLocale) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return value;
    }
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, before a key is read: no core dump, and no other process
  // of the same user (ptrace, /proc/PID/mem) reads this one's memory.
  prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  // Then the job options move out of the argument memory that the
  // process listing shows, and their secret values are overwritten there.
  constexpr int kOptionsArgument = 5;
  std::vector<const char*> args(argv, argv + argc);
  std::string options;
  if (argc > kOptionsArgument) {
    options = argv[kOptionsArgument];
    tarnfilter::ScrubSecretOptionValues(argv[kOptionsArgument]);
    args[kOptionsArgument] = options.c_str();
  }
  std::setvbuf(stderr, nullptr, _IONBF, 0);
  tarnfilter::StopSignal stop{.requested = &g_stop_requested, .wait_mask = {}};
  InstallSignals(&stop);
  tarnfilter::EnlargePipe(0);
  tarnfilter::EnlargePipe(1);
  tarnfilter::FdSource standard_input(0, &stop);
  tarnfilter::FdSink standard_output(1);
  tarnfilter::FdSink standard_error(2);
  tarnfilter::FilterEnvironment env{
      .ppd_path = std::getenv(tarnfilter::kEnvPPD),
      .standard_input = &standard_input,
      .standard_output = &standard_output,
      .standard_error = &standard_error,
      .stop = &stop,
      .locale = JobLocale(),
      .queue = std::getenv(tarnfilter::kEnvPrinter),
  };
  const int32_t status = tarnfilter::TarnFilterMain(args, env);
  if (status != 0) {
    // A failed job writes nothing more. Its reason must reach the spooler
    // before its exit does (PipeDrain.h); the wait is bounded for a reader
    // that never comes.
    constexpr std::chrono::milliseconds kReasonWait{5000};
    close(1);
    tarnfilter::AwaitPipeDrained(2, kReasonWait);
  }
  return status;
}
