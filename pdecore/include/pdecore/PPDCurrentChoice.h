// The rule by which an option record finds the PPD's default and current
// choices, and whether the record is usable. SetupPPDUIOption fills records
// by it; the constraint pass reads the same facts straight from the PPD, for
// speed, without making a record.
#pragma once

#include <cstdint>
#include <string_view>

#include <cups/ppd.h>

// An option's choices by index, as its record has them.
struct PPDCurrentChoice {
  int16_t defIndex = 0;  // the PPD's default choice; 0 when the default names none
  int16_t curIndex = 0;  // the marked choice, else defIndex
  bool usable = false;   // whether SetupPPDUIOption would give true
};

// Whether option has choices, and no more than a record counts in 16 bits.
bool PPDOptionFitsRecord(const ppd_option_t* option);

// Whether a record of the option keyword is usable only with a marked
// choice: "InputSlot", "PageSize" and "PageRegion", as written.
bool PPDOptionNeedsMarkedChoice(std::string_view keyword);

// The choices of option (one that fits a record) in ppd, asked for as
// keyword. The current choice is the last whose keyword leads the marked
// choice's (compared over the candidate's length only), else the default;
// without a marked choice the record is unusable when the keyword needs one.
PPDCurrentChoice FindPPDCurrentChoice(ppd_file_t* ppd, const ppd_option_t* option, std::string_view keyword);
