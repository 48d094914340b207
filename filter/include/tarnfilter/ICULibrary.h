// ICU, loaded only when a job needs it. Most jobs name themselves and their
// owner in plain ASCII, which is already in Normalization Form C; loading
// ICU's libraries for them would cost more start-up time than the rest of
// a one-page job. So the filter does not link ICU: the first text that is
// not ASCII loads libicuuc with dlopen and takes the few functions that
// normalisation needs.
#pragma once

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>

namespace tarnfilter {

// The functions of ICU's C interface that normalisation uses.
struct IcuFunctions {
  decltype(&u_strFromUTF8) from_utf8;
  decltype(&u_strToUTF8) to_utf8;
  decltype(&unorm2_getNFCInstance) nfc_instance;
  decltype(&unorm2_normalize) normalize;
};

// Loads libicuuc of the ICU version the filter was built against, once per
// process; null when it cannot be loaded or lacks a function, and then the
// message of LoadIcuLibrary goes to standard error, once.
const IcuFunctions* LoadIcu();

// Loads the named ICU library into functions; on failure returns false
// and sets failure to the "ERROR:" line (without its line end) that says
// which library and why, and that the texts are kept as received.
bool LoadIcuLibrary(const char* library, IcuFunctions* functions, std::string* failure);

}  // namespace tarnfilter
