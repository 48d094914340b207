// The job attributes that the scheduler must keep private to a job's owner
// and the administrators on a server with QX210 queues.
#pragma once

#include <span>
#include <string_view>

namespace qx210admin {

// What CUPS makes private for "JobPrivateValues default", or for a policy
// that has no JobPrivateValues line.
std::span<const std::string_view> CupsDefaultPrivateValues();

// Every job attribute that can carry the secure print key or a credential:
// the PPD's text options, the print dialog's options in the spellings the
// panels and the filter use, and the standard IPP accounting attributes.
// Also the dialog's own job name and owner, which CUPS keeps private in
// their standard spellings.
std::span<const std::string_view> QX210PrivateValues();

}  // namespace qx210admin
