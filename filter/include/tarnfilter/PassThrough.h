// The PostScript pass-through: every line after the prelude is copied with
// three rewrites (collated copies for held jobs, the N-up border
// rectangles, the Ctrl-D after "%%EOF").
#pragma once

#include <cups/cups.h>

#include <cstdint>
#include <optional>

#include "tarnfilter/LineReader.h"
#include "tarnfilter/OutputStream.h"

namespace tarnfilter {

// What the job options ask of the pass-through, read once per job.
struct PassThroughSettings {
  bool border = false;                     // correct the ESPrs rectangles
  std::optional<int32_t> collated_copies;  // write the collated-copies block
};
PassThroughSettings ReadPassThroughSettings(int num_options, cups_option_t* options);

// Copies the rest of the input to out with the rewrites. Only the lines
// that hold a string a rewrite looks for, and the last line of each block
// read, are taken one by one; the runs of lines between them are written
// as they lie in in's block, so in must flush out before it reads
// (FilterJob sets them up so).
void PassThrough(InputStream& in, OutputStream& out, const PassThroughSettings& settings);

}  // namespace tarnfilter
