// One constraint pass over a panel's controls: enabling everything, the
// evaluation against the job's current choices, the moves off ruled-out
// choices, the single-item rule and the related controls.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdecore/ConstraintConstants.h"
#include "pdecore/Constants.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/Debug.h"
#include "pdecore/PPDAccess.h"
#include "pdecore/PPDCurrentChoice.h"
#include "pdecore/PaperGeometry.h"
#include "pdecore/TicketStore.h"
#include "pdecore/UIConstraints.h"

namespace {

bool IsUTF8(std::string_view text) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text.data()),
                                                           static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8))
             .get() != nullptr;
}

// A string's UTF-8 bytes; nothing when it has none (a lone surrogate).
std::optional<std::string> UTF8Of(CFStringRef string) {
  if (string == nullptr) return std::nullopt;
  std::string buffer(
      static_cast<size_t>(CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8)) + 1,
      '\0');
  if (!CFStringGetCString(string, buffer.data(), static_cast<CFIndex>(buffer.size()), kCFStringEncodingUTF8))
    return std::nullopt;
  return CFStringToStdString(string);
}

// The constraint pass needs of an option record (SetupPPDUIOption) only
// whether it is usable and its current choice, so it reads both straight
// from the PPD by the record's own rule.
struct CurrentChoice {
  bool usable = false;
  const char* keyword = nullptr;
};

CurrentChoice CurrentChoiceOf(ppd_file_t* ppd, const ppd_option_t* option, std::string_view keyword) {
  if (!PPDOptionFitsRecord(option)) return {};
  const PPDCurrentChoice current = FindPPDCurrentChoice(ppd, option, keyword);
  return {current.usable, option->choices[current.curIndex].choice};
}

// The state of keyword in cache, made on first use with the PPD's option.
UIConstraintsOptionState& StateOf(UIConstraintsValueCache& cache, ppd_file_t* ppd, std::string_view keyword) {
  auto found = cache.options.find(keyword);
  if (found != cache.options.end()) return found->second;
  const std::string text(keyword);
  UIConstraintsOptionState state;
  state.option = ppdFindOption(ppd, text.c_str());
  return cache.options.emplace(text, state).first->second;
}

// The option's usability and PPD current choice, read again only after the
// pass has marked a choice since the last reading.
const UIConstraintsOptionState& WithPPDChoice(UIConstraintsValueCache& cache, ppd_file_t* ppd,
                                              UIConstraintsOptionState& state, std::string_view keyword) {
  if (state.ppdChoiceMarks == cache.marks) return state;
  state.ppdChoiceMarks = cache.marks;
  const CurrentChoice current = CurrentChoiceOf(ppd, state.option, keyword);
  state.usable = current.usable;
  state.ppdChoice = current.keyword != nullptr ? std::string_view(current.keyword) : std::string_view();
  state.ppdChoiceIsUTF8 = current.keyword != nullptr && IsUTF8(state.ppdChoice);
  return state;
}

// Whether the option record would be usable; the marks matter only for
// the options whose record needs a marked choice.
bool IsUsable(UIConstraintsValueCache& cache, ppd_file_t* ppd, UIConstraintsOptionState& state,
              std::string_view keyword) {
  if (!PPDOptionFitsRecord(state.option)) return false;
  return !PPDOptionNeedsMarkedChoice(keyword) || WithPPDChoice(cache, ppd, state, keyword).usable;
}

CFRef<CFStringRef> StringOf(std::string_view utf8) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithBytes(reinterpret_cast<const uint8_t*>(utf8.data()),
                                                           static_cast<CFIndex>(utf8.size()), kCFStringEncodingUTF8));
}

const UIConstraintsCurrentValue* AddCurrentValue(UIConstraintsValueCache& cache, std::string_view keyword,
                                                 CFStringRef choice, int32_t* cacheCount) {
  UIConstraintsCurrentValue value;
  value.keyword = std::string(keyword);
  value.choice = CFRef<CFStringRef>::adopt(CFStringCreateCopy(choice));
  const std::optional<std::string> bytes = UTF8Of(choice);
  value.choiceConverts = bytes.has_value();
  if (bytes) value.choiceUTF8 = *bytes;
  cache.values.push_front(std::move(value));
  if (cacheCount != nullptr) *cacheCount = static_cast<int32_t>(cache.values.size());
  return &cache.values.front();
}

// The job's choice for keyword, asked once per pass.
void ReadJobValue(UIConstraintsValueCache& cache, UIConstraintsOptionState& state, std::string_view keyword,
                  int32_t* cacheCount, PDECoreSession* session) {
  state.jobRead = true;
  const CFRef<CFStringRef> key = StringOf(keyword);
  CFStringRef choice = nullptr;
  if (key && PDECustomGetJobTicketPPDDict(session, key.get(), &choice) == 0)
    state.value = AddCurrentValue(cache, keyword, choice, cacheCount);
}

// The job's paper name stands for "PageSize" when the job has no choice.
void ReadPaperName(UIConstraintsValueCache& cache, UIConstraintsOptionState& state, int32_t* cacheCount,
                   PDECoreSession* session) {
  if (cache.paperNameRead) return;
  const CFRef<CFStringRef> paper = GetPaperNameByStandardTicketArgument(session);
  if (paper)
    state.value = AddCurrentValue(cache, kPPDKeywordPageSize, paper.get(), cacheCount);
  else
    cache.paperNameRead = true;
}

// Whether the current value of the constraint's first option is its first
// choice; nothing when the option's record cannot be had.
std::optional<bool> FirstChoiceHolds(const ppd_const_t& constraint, ppd_file_t* ppd, UIConstraintsValueCache& cache,
                                     int32_t* cacheCount, PDECoreSession* session) {
  const std::string_view option1 = UIConstraintsFieldText(constraint.option1);
  const std::string_view choice1 = UIConstraintsFieldText(constraint.choice1);
  UIConstraintsOptionState& state = StateOf(cache, ppd, option1);
  if (!IsUsable(cache, ppd, state, option1)) return std::nullopt;
  if (state.value == nullptr && !state.jobRead) ReadJobValue(cache, state, option1, cacheCount, session);
  if (state.value == nullptr && option1 == kPPDKeywordPageSize) ReadPaperName(cache, state, cacheCount, session);
  if (state.value != nullptr) return state.value->choiceConverts && state.value->choiceUTF8 == choice1;
  const UIConstraintsOptionState& current = WithPPDChoice(cache, ppd, state, option1);
  return current.ppdChoiceIsUTF8 && current.ppdChoice == choice1;
}

// The UTF-8 keys of the items, in order, for exact comparison with the
// constraints' options; nothing for static texts and keys without a form.
std::vector<std::optional<std::string>> ItemKeys(const PDEControlDataTbl* table) {
  std::vector<std::optional<std::string>> keys(static_cast<size_t>(PDEControlDataTblGetCount(table)));
  for (size_t i = 0; i < keys.size(); ++i) {
    const PDEControlData* item = PDEControlDataGetByIndex(table, static_cast<int32_t>(i));
    if (PDEControlDataKind(item) != kPDEControlKindStaticText) keys[i] = UTF8Of(PDEControlDataKey(item));
  }
  return keys;
}

// The first item that is no static text and shows option, with its key.
struct OptionItem {
  const PDEControlData* item = nullptr;
  std::string_view key;
};

OptionItem ItemOfOption(const PDEControlDataTbl* table, const std::vector<std::optional<std::string>>& keys,
                        std::string_view option) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] && *keys[i] == option) return {PDEControlDataGetByIndex(table, static_cast<int32_t>(i)), *keys[i]};
  }
  return {};
}

// After the pass has stored a choice for keyword, the job is asked again
// the next time, unless a value already stands for it.
void ForgetJobChoice(UIConstraintsValueCache& cache, std::string_view keyword) {
  auto found = cache.options.find(keyword);
  if (found == cache.options.end()) return;
  if (found->second.value == nullptr) found->second.jobRead = false;
  found->second.jobChoiceKnown = false;
}

// The job's choice for the item's key as it is now.
const UIConstraintsOptionState& WithJobChoice(UIConstraintsOptionState& state, const PDEControlData* item,
                                              PDECoreSession* session) {
  if (state.jobChoiceKnown) return state;
  state.jobChoiceKnown = true;
  CFStringRef choice = nullptr;
  state.jobChoiceFound = PDECustomGetJobTicketPPDDict(session, PDEControlDataKey(item), &choice) == 0;
  const std::optional<std::string> bytes = state.jobChoiceFound ? UTF8Of(choice) : std::nullopt;
  state.jobChoiceConverts = bytes.has_value();
  state.jobChoiceUTF8 = bytes.value_or(std::string());
  return state;
}

int32_t FirstEnabledItem(const PDEControlData* item) {
  const int32_t count = PDEControlDataItemGetCount(item);
  for (int32_t number = 1; number <= count; ++number) {
    if (PDEControlDataItemIsEnabled(item, number)) return number;
  }
  return 0;
}

// Moves item off its choice at index, which was just ruled out, and stores
// the new choice in the job.
void MoveOffChoice(const PDEControlData* item, int index, PDECoreSession* session) {
  if (PDEControlDataKind(item) == kPDEControlKindCheckBox) {
    PDEControlDataSetIntValue(item, index == 0 ? 1 : 0, false);
  } else if (const int32_t number = FirstEnabledItem(item); number > 0) {
    PDEControlDataSetIntValue(item, number, false);
  } else {
    PDEControlDataSetIntValue(item, 1, false);
    PDEControlDataSetEnabled(item, false);
  }
  PDECustomSetJobTicketWithArgument(item, session);
}

// Disables the item of the ruled-out choice2 and moves the control off it
// when the job stands on it.
void RuleOutChoice(UIConstraintsValueCache& cache, ppd_file_t* ppd, const OptionItem& target, std::string_view choice2,
                   PDECoreSession* session) {
  UIConstraintsOptionState& state = StateOf(cache, ppd, target.key);
  if (!IsUTF8(choice2) || !IsUsable(cache, ppd, state, target.key)) return;
  const ppd_option_t* option = state.option;
  for (int index = 0; index < option->num_choices; ++index) {
    if (option->choices[index].choice != choice2) continue;
    PDEControlDataItemSetEnabled(target.item, index + 1, false);
    const UIConstraintsOptionState& job = WithJobChoice(state, target.item, session);
    if (!job.jobChoiceFound) return;
    if (job.jobChoiceConverts && job.jobChoiceUTF8 == choice2) {
      MoveOffChoice(target.item, index, session);
      ++cache.marks;
      ForgetJobChoice(cache, target.key);
    }
    return;
  }
}

// UIConstraintsPPDDisableSingleControlOrItemArgument within a pass.
void DisableSingleControlOrItem(UIConstraintsValueCache& cache, const OptionItem& target, ppd_file_t* ppd,
                                const ppd_const_t* constraint, PDECoreSession* session) {
  const PDEControlData* item = target.item;
  switch (PDEControlDataKind(item)) {
    case kPDEControlKindCheckBox:
    case kPDEControlKindPopUp:
    case kPDEControlKindRadioGroup:
      if (constraint != nullptr && UIConstraintsFieldText(constraint->choice2).empty()) {
        _DebugLog(nullptr, CFStringMakeConstant(kTraceNoChoice2));
        PDEControlDataSetEnabled(item, false);
        return;
      }
      if (ppd != nullptr && constraint != nullptr)
        RuleOutChoice(cache, ppd, target, UIConstraintsFieldText(constraint->choice2), session);
      if (PDEControlDataKind(item) == kPDEControlKindCheckBox) PDEControlDataSetEnabled(item, false);
      return;
    case kPDEControlKindIcon:
      return;
    default:
      _DebugLog(nullptr, CFStringMakeConstant(kTraceUndefinedControlType));
      PDEControlDataSetEnabled(item, false);
      return;
  }
}

}  // namespace

void mEnableALL(const PDEControlDataTbl* controlDataTable) {
  const int32_t count = PDEControlDataTblGetCount(controlDataTable);
  for (int32_t i = 0; i < count; ++i) {
    const PDEControlData* item = PDEControlDataGetByIndex(controlDataTable, i);
    PDEControlDataSetEnabled(item, true);
    if (PDEControlDataKind(item) != kPDEControlKindPopUp) continue;
    const int32_t items = PDEControlDataItemGetCount(item);
    for (int32_t number = 1; number <= items; ++number) PDEControlDataItemSetEnabled(item, number, true);
  }
}

int32_t UpdateUIConstraintsPPDArgument(const ppd_const_t* table, int32_t count, const SetupPPDKey* keyTable,
                                       int32_t keyCount, const PDEControlDataTbl* controlDataTable,
                                       PDECoreSession* session) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsUpdate));
  UIConstraintsValueCache cache;
  int32_t cacheCount = 0;
  UpdateUIConstraintsPPDImplementArgument(table, count, nullptr, nullptr, controlDataTable, &cache, &cacheCount,
                                          session);
  const int32_t items = PDEControlDataTblGetCount(controlDataTable);
  for (int32_t i = 0; i < items; ++i) {
    const PDEControlData* item = PDEControlDataGetByIndex(controlDataTable, i);
    if (PDEControlDataKind(item) == kPDEControlKindStaticText) continue;
    vDisableBody(item);
    UIConstraintsPPDDisableRelatedControl(controlDataTable, item, keyTable, keyCount);
  }
  _LogEnd(trace);
  return 0;
}

int32_t UpdateUIConstraintsPPDImplementArgument(const ppd_const_t* table, int32_t count, const void*, const void*,
                                                const PDEControlDataTbl* controlDataTable,
                                                UIConstraintsValueCache* cache, int32_t* cacheCount,
                                                PDECoreSession* session) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsUpdateImplement));
  ppd_file_t* ppd = nullptr;
  GetPPDReference(session, &ppd);
  if (ppd == nullptr || cache == nullptr) {
    _LogEnd(trace);
    return 0;
  }
  _DebugLog(trace, CFStringMakeConstant(kTraceConstraintCount), count);
  const std::vector<std::optional<std::string>> itemKeys = ItemKeys(controlDataTable);
  for (int32_t i = 0; table != nullptr && i < count; ++i) {
    const ppd_const_t& constraint = table[i];
    if (!FirstChoiceHolds(constraint, ppd, *cache, cacheCount, session).value_or(false)) continue;
    if (trace != nullptr) {
      // The fields as C strings: a record that libcups did not fill may
      // use a field to its last byte.
      const auto text = [](const char(&field)[PPD_MAX_NAME]) { return std::string(UIConstraintsFieldText(field)); };
      _DebugLog(trace, CFStringMakeConstant(kTraceConstraintHolds), text(constraint.option1).c_str(),
                text(constraint.choice1).c_str(), text(constraint.option2).c_str(), text(constraint.choice2).c_str());
    }
    const std::string_view option2 = UIConstraintsFieldText(constraint.option2);
    const OptionItem target = ItemOfOption(controlDataTable, itemKeys, option2);
    if (target.item != nullptr) DisableSingleControlOrItem(*cache, target, ppd, &constraint, session);
  }
  FreePPDReference(ppd);
  _LogEnd(trace);
  return 0;
}

void UIConstraintsPPDDisableSingleControlOrItemArgument(const PDEControlData* item, ppd_file_t* ppd,
                                                        const ppd_const_t* constraint, PDECoreSession* session) {
  if (item == nullptr) return;
  const std::optional<std::string> key = UTF8Of(PDEControlDataKey(item));
  UIConstraintsValueCache cache;
  // An item whose key has no UTF-8 form names no option.
  DisableSingleControlOrItem(cache, {item, key.value_or(std::string())}, key ? ppd : nullptr, constraint, session);
}

void vDisableBody(const PDEControlData* item) {
  const int32_t count = PDEControlDataItemGetCount(item);
  if (count < 1) return;
  int32_t enabled = 0;
  for (int32_t number = 1; number <= count && enabled < 2; ++number) {
    if (PDEControlDataItemIsEnabled(item, number)) ++enabled;
  }
  if (enabled == 1) PDEControlDataSetEnabled(item, false);
}

void UIConstraintsPPDDisableRelatedControl(const PDEControlDataTbl* controlDataTable, const PDEControlData* item,
                                           const SetupPPDKey* keyTable, int32_t keyCount) {
  if (item == nullptr) {
    _DebugLog(nullptr, CFStringMakeConstant(kTraceControlIsNull));
    return;
  }
  if (PDEControlDataIsEnabled(item)) {
    _DebugLog(nullptr, CFStringMakeConstant(kTraceBaseControlEnabled));
    return;
  }
  const SetupPPDKey* entry = nullptr;
  for (int32_t i = 0; keyTable != nullptr && i < keyCount && entry == nullptr; ++i) {
    if (keyTable[i].controlID == PDEControlDataID(item)) entry = &keyTable[i];
  }
  if (entry == nullptr || entry->related == nullptr) {
    _DebugLog(nullptr, CFStringMakeConstant(kTraceNoRelatedControls));
    return;
  }
  const RelatedControls& related = *entry->related;
  _DebugLog(nullptr, CFStringMakeConstant(kTraceRelatedCount), related.count);
  const int32_t count = std::min(related.count, kUIConstraintsMaxRelated);
  for (int32_t i = 0; related.ids != nullptr && i < count; ++i) {
    _DebugLog(nullptr, CFStringMakeConstant(kTraceRelatedID), related.ids[i]);
    if (const PDEControlData* other = PDEControlDataGetByID(controlDataTable, related.ids[i]))
      PDEControlDataSetEnabled(other, false);
  }
}
