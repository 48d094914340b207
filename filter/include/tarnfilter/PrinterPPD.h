// The queue's PPD, opened and parsed once per job. The filter reads two
// things from it: the default of each option the job header maps (what
// `lpadmin -o NAME=CHOICE` or `-o NAME=Custom.TEXT` sets for the queue),
// and keywords of ours that switch on behaviour a PPD without them does not
// have.
#pragma once

#include <cups/ppd.h>

#include <memory>

namespace tarnfilter {

struct PPDClose {
  void operator()(ppd_file_t* ppd) const;
};
using PPDFile = std::unique_ptr<ppd_file_t, PPDClose>;

// The PPD with its default choices marked; null when path is null or the
// file does not open as a PPD.
PPDFile OpenPrinterPPD(const char* path);

// The keyword of the option's marked choice (its default, in a PPD from
// OpenPrinterPPD), or null when the PPD has no such option.
const char* PPDMarkedChoice(ppd_file_t* ppd, const char* option);

// Whether the PPD has the option but no choice of that keyword (case
// ignored), so that marking the option with it would leave the default;
// false when the PPD has no such option.
bool PPDLacksChoice(ppd_file_t* ppd, const char* option, const char* choice);

// The queue's default of an option as its "*Default" line gives it, whole
// (libcups keeps at most 40 bytes of a default choice's name, too few for
// "Custom.TEXT"), or null when the PPD has no such line.
const char* PPDDefaultText(ppd_file_t* ppd, const char* option);

// Whether the PPD has the main keyword with the value "True" (case ignored).
bool PPDKeywordIsTrue(ppd_file_t* ppd, const char* keyword);

}  // namespace tarnfilter
