/*
 * Opens a PPD with its defaults marked and answers lookups on it. The lookups take a null ppd and
 * give null or false for it; the strings they return belong to the ppd and last only until
 * PPDClose runs.
 */
#include "tarnfilter/PrinterPPD.h"

#include <strings.h>

#include <string>

#include "tarnfilter/Constants.h"

namespace tarnfilter {

void PPDClose::operator()(ppd_file_t* ppd) const { ppdClose(ppd); }

PPDFile OpenPrinterPPD(const char* path) {
  PPDFile ppd(path != nullptr ? ppdOpenFile(path) : nullptr);
  if (ppd) {
    // Without marks ppdFindMarkedChoice finds nothing, so PPDMarkedChoice depends on this.
    ppdMarkDefaults(ppd.get());
  }
  return ppd;
}

const char* PPDMarkedChoice(ppd_file_t* ppd, const char* option) {
  ppd_choice_t* choice = ppd != nullptr ? ppdFindMarkedChoice(ppd, option) : nullptr;
  return choice != nullptr ? choice->choice : nullptr;
}

// True only when the option exists and the choice does not: an option that the PPD lacks gives
// false.
bool PPDLacksChoice(ppd_file_t* ppd, const char* option, const char* choice) {
  ppd_option_t* found = ppd != nullptr ? ppdFindOption(ppd, option) : nullptr;
  return found != nullptr && ppdFindChoice(found, choice) == nullptr;
}

const char* PPDDefaultText(ppd_file_t* ppd, const char* option) {
  if (ppd == nullptr) {
    return nullptr;
  }
  const std::string keyword = std::string(kPPDDefaultPrefix) + option;
  ppd_attr_t* attr = ppdFindAttr(ppd, keyword.c_str(), nullptr);
  return attr != nullptr ? attr->value : nullptr;
}

bool PPDKeywordIsTrue(ppd_file_t* ppd, const char* keyword) {
  ppd_attr_t* attr = ppd != nullptr ? ppdFindAttr(ppd, keyword, nullptr) : nullptr;
  return attr != nullptr && attr->value != nullptr && strcasecmp(attr->value, kValueTrue) == 0;
}

}  // namespace tarnfilter
