// qx210-admin: the administrator's command that keeps the QX210's secure
// print keys and job-accounting credentials private on a CUPS scheduler.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qx210admin {

// The exit statuses, as `qx210-admin --help` and the README list them.
enum class ExitStatus : int {
  kDone = 0,         // done; check: nothing found
  kFound = 1,        // check: something another user can read, one line each
  kUsage = 2,        // an unknown command or option, or a malformed argument
  kUnchanged = 3,    // nothing changed: no scheduler, file, queue, or saved copy
  kRefused = 4,      // the scheduler refused the new file or did not come back with it: the old one is in force
  kNotRestored = 5,  // the scheduler did not come back and the old file could not be put back
};

ExitStatus RunAdmin(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace qx210admin
