// The job header: the "@PJL SET" lines that tell the printer the job's name
// and owner, the job-accounting credentials, the hold mode and the image
// settings, all taken from the job options.
#pragma once

#include <cups/cups.h>

#include <string_view>

#include "tarnfilter/OutputStream.h"

namespace tarnfilter {

// Writes the header lines, each ending with LF. Never fails the job: a
// missing option takes its default, a value that cannot be normalised is
// written as received.
void WritePJLHeader(int num_options, cups_option_t* options, OutputStream& out);

// Writes format with its "%s" replaced by value in its safe form (quoted
// when the format puts quotes around "%s"), then LF.
void WritePJLLine(OutputStream& out, std::string_view format, std::string_view value);

}  // namespace tarnfilter
