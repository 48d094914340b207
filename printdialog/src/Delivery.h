// Handing a printed job on: to a filter run as the spooler runs one, or to
// a CUPS queue.
#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"
#include "ExitStatus.h"
#include "JobOptions.h"

namespace printdialog {

// Runs request.filter with the spooler's arguments (the printer's name as
// the command name, then job-id user title copies options file),
// PRINTER=printer and PPD=ppdPath in its environment (no PPD without one),
// its standard output copied to request.output (a file made or emptied, of
// mode 0600 as it may carry the job's credentials) or to this process's. A
// kDeliveryFailed failure when it cannot run, does not exit 0, or its output
// cannot be written whole.
[[nodiscard]] std::optional<Failure> RunFilter(const PrintRequest& request, const JobOptions& options,
                                               const std::string& printer, const std::optional<std::string>& ppdPath);

// Submits the job file to request.queue with the options as they are
// (MakeQueueJobOptions makes them) through libcups (the server of
// CUPS_SERVER or the client configuration); the job's id.
[[nodiscard]] std::optional<Failure> SubmitToQueue(const PrintRequest& request, const JobOptions& queued, int& jobID);

}  // namespace printdialog
