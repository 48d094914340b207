// Most jobs under CUPS carry none of our own options: `lp job.ps`, a
// desktop dialog that shows the PPD's options (GTK sends every one of them,
// "False" and "Print" included, and the text options as Custom.TEXT), a
// CPDB or IPP client with the standard job attributes, another computer
// printing to a shared queue. Their settings are completed here, before the
// header and the pass-through read them, into what our print dialog would
// have sent: credentials as the hexadecimal text of their UTF-8 bytes,
// print modes and choices as PPD keywords.
#pragma once

#include <cups/ppd.h>

#include <optional>
#include <string_view>

#include "tarnfilter/JobOptions.h"

namespace tarnfilter {

// The spooler's user and title arguments (2 and 3).
struct SpoolerArguments {
  const char* user;
  const char* title;
};

// Completes options. For the user name, the department and the secure
// print key, the first source that gives a usable value wins:
//   1. our dialog's hexadecimal credentials, the names while OVJobAccount
//      is on (from the job or the queue's default), the key while the
//      print mode (the job's, else the queue's) is Secure; a value that is
//      empty or decodes to nothing is not usable;
//   2. the PPD text options OVUserName, OVSectionName, OVSecureKey
//      ("Custom.TEXT" or a bare TEXT; "None" and empty are no value);
//   3. the IPP attributes job-accounting-user-id, job-account-id and then
//      job-billing, job-password;
//   4. the queue's defaults of the text options;
//   5. for the user name, with accounting on and the PPD keyword
//      OVAccountingUserFromSpooler, the spooler's user.
// Names from 2 to 5 are brought to Normalization Form C.
// Job accounting is on when OVJobAccount is true (job or queue default) or a
// name comes from 2, 3 or 4. A key from 2, 3 or 4 makes the job secure,
// whatever the print mode says. The job is refused, and the result is the
// message to log (Constants.h; options may then be half completed):
//   - in the secure mode with no usable key, or with a job-password that is
//     there but empty;
//   - for a key that is not four ASCII digits (from our dialog: not the
//     hexadecimal text of four digits), or is the queue's default key
//     (which anyone can read in the PPD), whatever its source;
//   - for a key from 2, 3 or 4 with a job-password-encryption other than
//     "none";
//   - for a name that is not UTF-8, or from 2 to 5 is longer than 255 bytes.
// With the PPD keyword OVJobInfoFromSpooler set, the spooler's title and
// user name the job and its owner when the job options do not. Other
// options the header maps take the queue's default when absent. ppd may be null (no defaults, no
// keywords).
[[nodiscard]] std::optional<std::string_view> CompleteJobOptions(JobOptions& options, ppd_file_t* ppd,
                                                                 const SpoolerArguments& spooler);

}  // namespace tarnfilter
