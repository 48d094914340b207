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

// Completes options. The print mode is the job's own when it is one of the
// PPD's choices, else the queue's default.
//
// A job that carries any option of our dialog's own ("orvanta.printers.
// QX210.*") is decided by our dialog's options alone: job accounting is on
// exactly when its OVJobAccount is true, and then its hexadecimal names
// count; the key counts in the secure mode only, its hexadecimal key, else
// its job-password. No PPD text option, other IPP attribute, queue default
// of these settings or spooler's user is added to it.
//
// For any other job, and for the user name, the department and the secure
// print key, the first source that gives a usable value wins:
//   1. the PPD text options OVUserName, OVSectionName, OVSecureKey
//      ("Custom.TEXT" or a bare TEXT; "None", a bare "Custom" and empty
//      are no value);
//   2. the IPP attributes job-accounting-user-id, job-account-id and then
//      job-billing, job-password;
//   3. the queue's defaults of the text options, unless the job's own text
//      option is "None" or an emptied "Custom.";
//   4. for the user name, with accounting on and the PPD keyword
//      OVAccountingUserFromSpooler, the spooler's user.
// Names from 1 to 4 are brought to Normalization Form C. Job accounting is
// on when OVJobAccount is true (job or queue default) or a name comes from
// 1 to 3. A key makes the job secure, whatever the print mode says.
//
// The job is refused, and the result is the message to log (Constants.h;
// options may then be half completed):
//   - in the secure mode with no usable key, or with a job-password that
//     counts but is empty;
//   - for a key that is not four ASCII digits (our dialog's hexadecimal
//     key: not exactly the hexadecimal text of four digits);
//   - for a key that is the queue's default key (which anyone can read in
//     the PPD), whatever its source: our dialog's job never takes that
//     default, but its key may equal it;
//   - for a key other than our dialog's hexadecimal one with a
//     job-password-encryption other than "none";
//   - for a name that is not UTF-8, whatever its source, or, from 1 to 4,
//     is longer than 255 bytes.
// With the PPD keyword OVJobInfoFromSpooler set, the spooler's title and
// user name the job and its owner when the job options do not. Other
// options the header maps take the queue's default when absent. ppd may be
// null (no defaults, no keywords).
[[nodiscard]] std::optional<std::string_view> CompleteJobOptions(JobOptions& options, ppd_file_t* ppd,
                                                                 const SpoolerArguments& spooler);

}  // namespace tarnfilter
