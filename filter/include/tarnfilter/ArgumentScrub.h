// The spooler hands the job options to the filter on its command line, so
// `ps` shows them to every local user while the job runs. The filter keeps
// a copy of the options argument and overwrites the values of the secret
// options (the secure print key, the job password, the accounting
// credentials) in its own argument memory, as programs that take a password
// on the command line do.
#pragma once

namespace tarnfilter {

// Replaces, in place, the value of every option in options (the text of
// argument 5) whose name is one of the secret options, compared without
// case, by the one byte 'x' (an empty value stays empty), moves the rest of
// the text up and fills the bytes it frees with NUL: the process listing
// shows neither a secret nor its length, only the argument's whole length.
// The options are walked by libcups' rules; should libcups then read
// anything but the same options with their secret values as 'x', the whole
// text becomes "x". Does nothing when options is null.
void ScrubSecretOptionValues(char* options);

}  // namespace tarnfilter
