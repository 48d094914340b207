// Waiting for the reader of a pipe to take what was written to it.
//
// The spooler learns of a failed job twice: from the filter's exit status
// and from its "ERROR:" line on standard error, a pipe. The two travel
// apart, and whichever the spooler handles first sets the job's state
// message: the exit alone gives "Filter failed", and a later ERROR line no
// longer replaces it. The spooler handles every line it has read before it
// looks at exited children, so a filter that ends only once the pipe is
// empty has its reason shown.
#pragma once

#include <chrono>

namespace tarnfilter {

// Returns once the pipe on fd holds no unread bytes, or after limit. Returns
// at once when fd is not a pipe.
void AwaitPipeDrained(int fd, std::chrono::milliseconds limit);

}  // namespace tarnfilter
