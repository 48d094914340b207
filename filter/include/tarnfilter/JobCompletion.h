// Most jobs under CUPS carry none of our own options: `lp job.ps`, an
// application's own dialog, another computer printing to a shared queue.
// Such a job still gets the queue's defaults, and the standard IPP job
// attributes for secure print and job accounting, by completing its options
// here, before the header and the pass-through read them. What is added is
// what our print dialog would have sent: credentials as the hexadecimal
// text of their UTF-8 bytes, print modes and choices as PPD keywords.
#pragma once

#include <cups/ppd.h>

#include <optional>
#include <string_view>

#include "tarnfilter/JobOptions.h"

namespace tarnfilter {

// The spooler's title and user arguments (2 and 3).
struct SpoolerArguments {
  const char* user;
  const char* title;
};

// Adds to options, for each option that the job header and the
// pass-through read and that the job does not carry, the value of the first
// source that has one:
//   1. the job's own option (then nothing is added; an empty key or
//      credential writes nothing and counts as absent);
//   2. the IPP attribute: job-password makes the job a secure job with that
//      key, job-accounting-user-id and job-account-id are the user and
//      department names and switch job accounting on; their text is
//      brought to Normalization Form C;
//   3. the queue's PPD default;
//   4. nothing: the option stays absent.
// With the PPD keyword OVJobInfoFromSpooler set, the spooler's title and
// user name the job and its owner when the job options do not.
// A job-password that is hashed, or is not four ASCII digits, cannot be the
// printer's key: the job is refused, nothing is added and the result is the
// message to log. ppd may be null (no defaults, no keywords).
[[nodiscard]] std::optional<std::string_view> CompleteJobOptions(JobOptions& options, ppd_file_t* ppd,
                                                                 const SpoolerArguments& spooler);

}  // namespace tarnfilter
