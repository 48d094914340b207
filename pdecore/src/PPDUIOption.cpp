#include "pdecore/PPDUIOption.h"

#include <cstring>
#include <limits>
#include <new>

#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/PPDAccess.h"

namespace {

constexpr int16_t kNoIndex = -1;
// Option keywords converted from a string: 40 bytes and the terminator.
constexpr size_t kKeywordBufferSize = PPD_MAX_NAME;

CFRef<CFStringRef> StringFromPPD(const char* text, CFStringEncoding encoding) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(text, encoding));
}

// The options whose records are only usable with a marked choice.
bool NeedsMarkedChoice(const char* keyword) {
  return std::strcmp(keyword, kPPDKeywordInputSlot) == 0 || std::strcmp(keyword, kPPDKeywordPageSize) == 0 ||
         std::strcmp(keyword, kPPDKeywordPageRegion) == 0;
}

// The marked choice's keyword compared over the length of the candidate's
// keyword only: a choice whose keyword leads the marked one matches too.
bool MatchesMarkedChoice(const ppd_choice_t& marked, const ppd_choice_t& choice) {
  return std::strncmp(marked.choice, choice.choice, std::strlen(choice.choice)) == 0;
}

}  // namespace

bool SetupPPDUIOption(_PPDUIOption* record, ppd_file_t* ppd, const char* keyword) {
  if (record == nullptr || ppd == nullptr || keyword == nullptr) return false;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  // The record counts its choices in 16 bits.
  if (option == nullptr || option->num_choices <= 0 || option->num_choices > std::numeric_limits<int16_t>::max())
    return false;
  std::unique_ptr<_PPDUIChoice[]> choices(new (std::nothrow) _PPDUIChoice[option->num_choices]);
  if (!choices) return false;

  CFStringEncoding encoding = kCFStringEncodingMacRoman;
  GetCFStringEncodingFromPPD(ppd, &encoding);
  record->keyword = StringFromPPD(option->keyword, kCFStringEncodingUTF8);
  record->alias = StringFromPPD(option->text, encoding);
  record->conflicted = 0;
  record->numChoices = static_cast<int16_t>(option->num_choices);
  record->defIndex = kNoIndex;
  record->curIndex = kNoIndex;
  record->choices = std::move(choices);

  const ppd_choice_t* marked = ppdFindMarkedChoice(ppd, option->keyword);
  for (int16_t i = 0; i < record->numChoices; ++i) {
    const ppd_choice_t& source = option->choices[i];
    _PPDUIChoice& choice = record->choices[i];
    choice.option = record;
    choice.key = StringFromPPD(source.choice, kCFStringEncodingUTF8);
    choice.alias = StringFromPPD(source.text, encoding);
    choice.paper.reset();
    if (std::strcmp(source.choice, option->defchoice) == 0) record->defIndex = i;
    if (marked != nullptr && MatchesMarkedChoice(*marked, source)) record->curIndex = i;
  }
  if (record->defIndex < 0) record->defIndex = 0;

  bool usable = true;
  if (record->curIndex < 0) {
    record->curIndex = record->defIndex;
    usable = !NeedsMarkedChoice(keyword);
  }
  if (std::strcmp(keyword, kPPDKeywordPageSize) == 0) SetupPPDPageSize(record, ppd);
  return usable;
}

void ClearPPDUIOption(_PPDUIOption* record) {
  if (record == nullptr) return;
  record->keyword.reset();
  record->alias.reset();
  record->choices.reset();
}

_PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword) {
  const ppd_option_t* option = ppd != nullptr && keyword != nullptr ? ppdFindOption(ppd, keyword) : nullptr;
  if (option != nullptr && option->num_choices > 0) {
    std::unique_ptr<_PPDUIOption> record(new (std::nothrow) _PPDUIOption());
    if (record && SetupPPDUIOption(record.get(), ppd, keyword)) return record.release();
  }
  NSLog(CFStringMakeConstant(kMsgKeywordIsNull), keyword != nullptr ? keyword : "(null)");
  return nullptr;
}

_PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, CFStringRef keyword) {
  char buffer[kKeywordBufferSize];
  if (!CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return nullptr;
  return CreatePPDUIOption(ppd, buffer);
}

void DeletePPDUIOption(_PPDUIOption* record) {
  ClearPPDUIOption(record);
  delete record;
}

CFStringRef PPDUIOptionAliasToKey(_PPDUIOption* record, CFStringRef alias) {
  if (record == nullptr || alias == nullptr || !record->choices) return nullptr;
  for (int16_t i = record->numChoices; i-- > 0;) {
    if (CFStringEqualTo(record->choices[i].alias.get(), alias, 0)) return record->choices[i].key.get();
  }
  return nullptr;
}
