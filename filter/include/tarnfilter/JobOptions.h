// The job options of argument 5, parsed by libcups and owned for the job.
#pragma once

#include <cups/cups.h>

#include <string_view>

namespace tarnfilter {

class JobOptions {
 public:
  // text may be null (no options).
  explicit JobOptions(const char* text);
  ~JobOptions();
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  int count() const { return count_; }
  cups_option_t* options() const { return options_; }

  // The option's value, or null when the job does not carry it.
  const char* Find(const char* name) const;
  // Adds the option, or replaces its value (names compare without case).
  void Set(const char* name, const char* value);
  // Removes the option if the job carries it.
  void Remove(const char* name);

 private:
  int count_ = 0;
  cups_option_t* options_ = nullptr;
};

// Whether the option is present and equals word, case ignored.
bool OptionIs(const char* name, const char* word, int num_options, cups_option_t* options);

}  // namespace tarnfilter
