// The filter as a function: the program's main calls it with the real
// descriptors, the tests and the fuzzers with memory.
#pragma once

#include <cups/cups.h>

#include <cstdint>
#include <span>

#include "tarnfilter/ByteIO.h"

namespace tarnfilter {

struct FilterEnvironment {
  const char* ppd_path;  // the value of PPD, null when unset
  ByteSource* standard_input;
  ByteSink* standard_output;
  ByteSink* standard_error;
  const StopSignal* stop;  // null: no cancel request to watch for
  const char* locale;      // the job's locale (LANG), null when unset
  const char* queue;       // the queue's name (PRINTER), null when unset
};

// tarnfilter job-id user title copies options [file]: args holds the
// program name and the arguments. Returns the exit status: 1 for a wrong
// argument count, an input file or a PPD that cannot be opened, a job
// refused (JobCompletion.h) or a write error on standard output other than
// a closed pipe; else 0. A refused job's reason is logged in the job's
// language (RefusalText.h), and then the queue's state message is cleared,
// so that the reason stays with the job alone.
int32_t TarnFilterMain(std::span<const char* const> args, const FilterEnvironment& env);

// The job itself once the PPD is open: the prelude with the job header, the
// pass-through and the closing sequence, or the empty-job message. False
// when output refused some of the stream.
bool FilterJob(ByteSource& input, ByteSink& output, ByteSink& log, int num_options, cups_option_t* options);

}  // namespace tarnfilter
