/*
 * Owns a CUPS option array and its count, built from option text and freed in the destructor. Set
 * and Remove may move the array and change its length, so both take its address and store the
 * returned count.
 */
#include "tarnfilter/JobOptions.h"

#include <strings.h>

namespace tarnfilter {

JobOptions::JobOptions(const char* text) { count_ = cupsParseOptions(text, 0, &options_); }

JobOptions::~JobOptions() { cupsFreeOptions(count_, options_); }

const char* JobOptions::Find(const char* name) const { return cupsGetOption(name, count_, options_); }

void JobOptions::Set(const char* name, const char* value) { count_ = cupsAddOption(name, value, count_, &options_); }

void JobOptions::Remove(const char* name) { count_ = cupsRemoveOption(name, count_, &options_); }

// An absent option matches no word; case is ignored.
bool OptionIs(const char* name, const char* word, int num_options, cups_option_t* options) {
  const char* value = cupsGetOption(name, num_options, options);
  return value != nullptr && strcasecmp(value, word) == 0;
}

}  // namespace tarnfilter
