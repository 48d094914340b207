// The UI constraints engine: applies the PPD's UI constraints (pairs of
// choices that must not be selected together) to the controls of one panel.
//
// On creation a panel copies the PPD's constraints into its core context's
// list and keeps, in a table of its own, those that mention one of its PPD
// options. On every update of its view it enables everything again
// (mEnableALL) and runs one pass (UpdateUIConstraintsPPDArgument): each
// constraint that holds for the job's current choices disables the control
// of its second option, or only the ruled-out item, and moves a control off
// a choice just ruled out, storing the new choice in the job. Pop-ups left
// with a single enabled item, and the controls related to a disabled one,
// are disabled after that.
//
// Every comparison of keywords and choices is exact: the same bytes, the
// same length, letter case included.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "pdecore/ControlData.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"

// A keyword or choice field of a constraint record: its bytes up to the NUL,
// within the field's 41 bytes.
inline std::string_view UIConstraintsFieldText(const char (&field)[PPD_MAX_NAME]) {
  return {field, strnlen(field, PPD_MAX_NAME)};
}

// One current value a pass took from the job's settings (or, for
// "PageSize", from the paper geometry).
struct UIConstraintsCurrentValue {
  std::string keyword;          // the option keyword, a copy of the constraint's bytes
  CFRef<CFStringRef> choice;    // a copy of the choice keyword
  std::string choiceUTF8;       // its UTF-8 bytes, compared with the constraints' choices
  bool choiceConverts = false;  // false: the choice has no UTF-8 form and equals no constraint's choice
};

struct UIConstraintsKeywordHash {
  using is_transparent = void;
  size_t operator()(std::string_view keyword) const { return std::hash<std::string_view>{}(keyword); }
};

// What an option keyword stands for during one pass over one PPD.
struct UIConstraintsOptionState {
  const ppd_option_t* option = nullptr;              // the PPD's option of that keyword, or null
  bool jobRead = false;                              // the job's settings were asked for a value
  const UIConstraintsCurrentValue* value = nullptr;  // the value that stands, when one was found
  // The PPD's current choice of the option and whether its record is
  // usable, as read when the cache's marks count was ppdChoiceMarks.
  uint32_t ppdChoiceMarks = UINT32_MAX;
  bool usable = false;
  std::string_view ppdChoice;
  bool ppdChoiceIsUTF8 = false;
  // The job's choice as it is now, for the option as the second of a
  // constraint; read again after the pass stores a choice for it.
  bool jobChoiceKnown = false;
  bool jobChoiceFound = false;
  std::string jobChoiceUTF8;
  bool jobChoiceConverts = false;
};

// The current-value cache of one pass: the values taken from the job,
// newest first, each standing for the rest of the pass. Beside them the pass
// remembers what it read of the job and the PPD for each option, so that it
// asks at most once for what cannot have changed: the job's settings and
// the PPD's marks change during a pass only where the pass itself stores a
// choice, and what such a store can touch is read again.
struct UIConstraintsValueCache {
  std::deque<UIConstraintsCurrentValue> values;
  std::unordered_map<std::string, UIConstraintsOptionState, UIConstraintsKeywordHash, std::equal_to<>> options;
  bool paperNameRead = false;  // the paper geometry was asked and gave nothing
  uint32_t marks = 0;          // choices the pass has stored (and marked) so far
};

// Copies the PPD's constraints, in PPD order, into list. -50 ("Invalid
// Parameter") for a null PPD or list, else 0.
int32_t UIConstraintsPPDInitializeArgument(ppd_file_t* ppd, _UIConstraintsList* list);

// The panel's constraint table: those of the first 8192 constraints of list
// whose first or second option is one of the key table's keywords (up to
// its entry with an empty keyword), in list order. The table is recorded in
// list, which owns it; its number of records goes to *count (when count is
// given). Null, *count untouched, for a null list.
ppd_const_t* CreateUIConstrainstPPDListForEveryUserPaneArgument(const SetupPPDKey* keyTable, int32_t* count,
                                                                _UIConstraintsList* list);

// Enables every item's control, and every menu item of every pop-up.
void mEnableALL(const PDEControlDataTbl* controlDataTable);

// One full pass over the panel's constraint table with a fresh current-value
// cache: the evaluation, then for every item that is no static text the
// single-item rule (vDisableBody) and its related controls. keyCount is the
// number of entries of keyTable before its closing entry. Always 0.
int32_t UpdateUIConstraintsPPDArgument(const ppd_const_t* table, int32_t count, const SetupPPDKey* keyTable,
                                       int32_t keyCount, const PDEControlDataTbl* controlDataTable,
                                       PDECoreSession* session);

// The evaluation step of a pass: each constraint whose first option's
// current value is its first choice is applied to the first item that is no
// static text and shows its second option. The current value is the cached
// one, else the job's choice (cached), else for "PageSize" the job's paper
// name (cached), else the PPD's current choice (not cached). Constraints
// whose first option the PPD cannot give a record of are passed over. The
// two reserved arguments are not read; *cacheCount follows the number of
// cached values. Always 0.
int32_t UpdateUIConstraintsPPDImplementArgument(const ppd_const_t* table, int32_t count, const void* reserved1,
                                                const void* reserved2, const PDEControlDataTbl* controlDataTable,
                                                UIConstraintsValueCache* cache, int32_t* cacheCount,
                                                PDECoreSession* session);

// Applies constraint, which holds, to item, the control of its second
// option. An empty second choice disables the whole control. Otherwise the
// item of the ruled-out choice is disabled and, when the job stands on that
// choice, the control moves: a check box to 1 when the first choice is ruled
// out and to 0 otherwise, a pop-up or radio group to its first enabled item
// (item 1, and the control disabled, when none is), and the new choice is
// stored in the job. A check box is then disabled as a whole. Icons are left
// alone; other kinds are disabled.
void UIConstraintsPPDDisableSingleControlOrItemArgument(const PDEControlData* item, ppd_file_t* ppd,
                                                        const ppd_const_t* constraint, PDECoreSession* session);

// Disables a pop-up or radio group that has exactly one enabled item.
void vDisableBody(const PDEControlData* item);

// When item is disabled, disables the first item of each ID (at most 16)
// related to it in the first keyCount entries of keyTable.
void UIConstraintsPPDDisableRelatedControl(const PDEControlDataTbl* controlDataTable, const PDEControlData* item,
                                           const SetupPPDKey* keyTable, int32_t keyCount);

// Frees the chain of panel tables made from list. Always 0.
int32_t ReleaseUIConstrainstPPDListForEveryUserPaneArgument(_UIConstraintsList* list);

// Frees the copy of the PPD's constraints. -50 for a null list, else 0.
int32_t UIConstraintsPPDFinalize(_UIConstraintsList* list);
