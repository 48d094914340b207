/*
 * Finds the default and the current choice of a PPD option as 16-bit indexes, and tells whether
 * the result can be used.
 */
#include "pdecore/PPDCurrentChoice.h"

#include <cstring>
#include <limits>

#include "pdecore/Constants.h"
#include "pdecore/Status.h"

namespace {

// The marked choice's keyword compared over the length of the candidate's
// keyword only: a choice whose keyword leads the marked one matches too.
bool MatchesMarkedChoice(const ppd_choice_t& marked, const ppd_choice_t& choice) {
  return std::strncmp(marked.choice, choice.choice, std::strlen(choice.choice)) == 0;
}

}  // namespace

// FindPPDCurrentChoice counts in int16_t and takes index 0 as its fallback, so an option needs 1
// to 32767 choices; test it here first.
bool PPDOptionFitsRecord(const ppd_option_t* option) {
  return option != nullptr && option->num_choices > 0 && option->num_choices <= std::numeric_limits<int16_t>::max();
}

bool PPDOptionNeedsMarkedChoice(std::string_view keyword) {
  return keyword == kPPDKeywordInputSlot || keyword == kPPDKeywordPageSize || keyword == kPPDKeywordPageRegion;
}

PPDCurrentChoice FindPPDCurrentChoice(ppd_file_t* ppd, const ppd_option_t* option, std::string_view keyword) {
  const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
  int16_t defIndex = kOVNotFound;
  int16_t curIndex = kOVNotFound;
  for (int16_t i = 0; i < static_cast<int16_t>(option->num_choices); ++i) {
    const ppd_choice_t& choice = option->choices[i];
    if (std::strcmp(choice.choice, option->defchoice) == 0) defIndex = i;
    if (marked != nullptr && MatchesMarkedChoice(*marked, choice)) curIndex = i;
  }
  if (defIndex < 0) defIndex = 0;
  // With nothing marked, the default stands in as current. For the input slot and the two page
  // size keywords the result is then reported as not usable.
  if (curIndex < 0) return {defIndex, defIndex, !PPDOptionNeedsMarkedChoice(keyword)};
  return {defIndex, curIndex, true};
}
