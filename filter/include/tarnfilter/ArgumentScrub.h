// The spooler hands the job options to the filter on its command line, so
// `ps` shows them to every local user while the job runs. The filter keeps
// a copy of the options argument and overwrites the values of the secret
// options (the secure print key, the job password, the accounting
// credentials) in its own argument memory, as programs that take a password
// on the command line do.
#pragma once

namespace tarnfilter {

// Overwrites with 'x', in place, the value of every option in options (the
// text of argument 5) whose name is one of the secret options, compared
// without case; the text keeps its length. The options are walked by
// libcups' rules; should libcups then read anything but the same options
// with their secret values overwritten, the whole text is overwritten.
// Does nothing when options is null.
void ScrubSecretOptionValues(char* options);

}  // namespace tarnfilter
