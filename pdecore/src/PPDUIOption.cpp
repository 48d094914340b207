/*
 * Builds, searches and frees records that hold a PPD option and its choices as CFStrings.
 * CreatePPDUIOption allocates a record and SetupPPDUIOption fills it, taking the indexes from
 * FindPPDCurrentChoice. A created record belongs to the caller and ends in DeletePPDUIOption.
 */
#include "pdecore/PPDUIOption.h"

#include <cstring>
#include <new>

#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/PPDAccess.h"
#include "pdecore/PPDCurrentChoice.h"

namespace {

// Option keywords converted from a string: 40 bytes and the terminator.
constexpr size_t kKeywordBufferSize = PPD_MAX_NAME;

CFRef<CFStringRef> StringFromPPD(const char* text, CFStringEncoding encoding) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(text, encoding));
}

}  // namespace

bool SetupPPDUIOption(_PPDUIOption* record, ppd_file_t* ppd, const char* keyword) {
  if (record == nullptr || ppd == nullptr || keyword == nullptr) return false;
  ppd_option_t* option = ppdFindOption(ppd, keyword);
  if (!PPDOptionFitsRecord(option)) return false;
  // Allocated before the record is touched, so the failures up to here leave its earlier contents
  // whole.
  std::unique_ptr<_PPDUIChoice[]> choices(new (std::nothrow) _PPDUIChoice[option->num_choices]);
  if (!choices) return false;

  CFStringEncoding encoding = kCFStringEncodingMacRoman;
  GetCFStringEncodingFromPPD(ppd, &encoding);
  // Keywords and choice keys are read as UTF-8; only the display texts follow the encoding the PPD
  // declares.
  record->keyword = StringFromPPD(option->keyword, kCFStringEncodingUTF8);
  record->alias = StringFromPPD(option->text, encoding);
  record->conflicted = 0;
  record->numChoices = static_cast<int16_t>(option->num_choices);
  record->choices = std::move(choices);

  for (int16_t i = 0; i < record->numChoices; ++i) {
    const ppd_choice_t& source = option->choices[i];
    _PPDUIChoice& choice = record->choices[i];
    // Each choice points back to its record, so a filled record must stay at its address.
    choice.option = record;
    choice.key = StringFromPPD(source.choice, kCFStringEncodingUTF8);
    choice.alias = StringFromPPD(source.text, encoding);
    choice.paper.reset();
  }
  const PPDCurrentChoice current = FindPPDCurrentChoice(ppd, option, keyword);
  record->defIndex = current.defIndex;
  record->curIndex = current.curIndex;
  // Comes after the loop because paper sizes are matched to choices by the keys set there.
  if (std::strcmp(keyword, kPPDKeywordPageSize) == 0) SetupPPDPageSize(record, ppd);
  // False here still leaves a filled record; CreatePPDUIOption discards it.
  return current.usable;
}

void ClearPPDUIOption(_PPDUIOption* record) {
  if (record == nullptr) return;
  record->keyword.reset();
  record->alias.reset();
  // The count and the indexes keep their old values, so readers must test choices before trusting
  // numChoices.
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
  // A keyword that does not fit the buffer with its terminator is refused, not cut.
  if (!CFStringGetCString(keyword, buffer, sizeof buffer, kCFStringEncodingUTF8)) return nullptr;
  return CreatePPDUIOption(ppd, buffer);
}

void DeletePPDUIOption(_PPDUIOption* record) {
  ClearPPDUIOption(record);
  delete record;
}

// Searches from the last choice to the first, so of two choices with the same alias the later one
// wins. The key is borrowed from the record: retain it to keep it beyond the record's life.
CFStringRef PPDUIOptionAliasToKey(_PPDUIOption* record, CFStringRef alias) {
  if (record == nullptr || alias == nullptr || !record->choices) return nullptr;
  for (int16_t i = record->numChoices; i-- > 0;) {
    if (CFStringEqualTo(record->choices[i].alias.get(), alias, 0)) return record->choices[i].key.get();
  }
  return nullptr;
}
