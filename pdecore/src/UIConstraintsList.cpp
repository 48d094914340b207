// The constraints list of a panel's core context: the copy of the PPD's
// constraints and the chain of per-panel tables selected from it.
#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "pdecore/ConstraintConstants.h"
#include "pdecore/Debug.h"
#include "pdecore/Status.h"
#include "pdecore/UIConstraints.h"

namespace {

// Copies a PPD's constraint records into a list, then builds from that copy smaller tables holding
// just the records that mention a given panel's options. Initialization has to come before table
// creation, since an empty list yields empty tables. Each table belongs to a node chained to the
// list, and its records are copies, so finalizing the list frees the full copy but leaves the
// tables for the separate release call.
std::string_view KeywordOf(const SetupPPDKey& entry) {
  // The length is bounded because a keyword may fill its array with no terminating null.
  return {entry.keyword, strnlen(entry.keyword, kSetupPPDKeywordSize)};
}

// Whether constraint mentions one of the key table's keywords, up to its
// entry with an empty keyword.
bool MentionsPanelOption(const ppd_const_t& constraint, const SetupPPDKey* keyTable) {
  // No count is passed in, so the empty keyword is the sole end of this loop and every key table
  // must have one.
  for (const SetupPPDKey* entry = keyTable; !KeywordOf(*entry).empty(); ++entry) {
    const std::string_view keyword = KeywordOf(*entry);
    if (UIConstraintsFieldText(constraint.option1) == keyword || UIConstraintsFieldText(constraint.option2) == keyword)
      return true;
  }
  return false;
}

// Keeps iNumOfLocalAlloc equal to the chain's length, which the release loop uses as its bound.
void AppendNode(_UIConstraintsList* list, _UIConstraintsListLocalCtrl* node) {
  if (list->pTopOfLocalCtrl == nullptr) {
    list->pTopOfLocalCtrl = node;
    list->iNumOfLocalAlloc = 1;
    return;
  }
  _UIConstraintsListLocalCtrl* last = list->pTopOfLocalCtrl;
  while (last->pNext != nullptr) last = last->pNext;
  last->pNext = node;
  node->pPrev = last;
  ++list->iNumOfLocalAlloc;
}

}  // namespace

int32_t UIConstraintsPPDInitializeArgument(ppd_file_t* ppd, _UIConstraintsList* list) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsInitialize));
  if (ppd == nullptr || list == nullptr) {
    _ErrorLog(trace, CFStringMakeConstant(kTraceInvalidParameter));
    _LogEnd(trace);
    return kOVParamErr;
  }
  if (ppd->num_consts > 0 && ppd->consts != nullptr) {
    // If the allocation fails, the list keeps its previous copy and count as a matching pair, and
    // the result is still 0.
    if (auto* copy = new (std::nothrow) ppd_const_t[ppd->num_consts]()) {
      std::memcpy(copy, ppd->consts, sizeof(ppd_const_t) * static_cast<size_t>(ppd->num_consts));
      list->ppdConstT.reset(copy);
      list->iNumOfUIConstraints = ppd->num_consts;
    }
  }
  _DebugLog(trace, CFStringMakeConstant(kTraceNumOfUIConstraints), list->iNumOfUIConstraints);
  _LogEnd(trace);
  return 0;
}

// Marks and counts the matching records first, then copies them in order into a table of exactly
// that size. If records 1 and 3 match, marked is 2 and they become table[0] and table[1]. The list
// owns the returned table, so the caller must not free it.
ppd_const_t* CreateUIConstrainstPPDListForEveryUserPaneArgument(const SetupPPDKey* keyTable, int32_t* count,
                                                                _UIConstraintsList* list) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsCreateList));
  if (list == nullptr) {
    _ErrorLog(trace, CFStringMakeConstant(kTraceInvalidParameter));
    _LogEnd(trace);
    return nullptr;
  }
  std::vector<bool> marks(kUIConstraintsMaxConsidered, false);
  int32_t marked = 0;
  if (keyTable != nullptr && !KeywordOf(keyTable[0]).empty() && list->ppdConstT) {
    // The cap keeps i within marks; constraints beyond it are ignored.
    const int32_t considered = std::min(list->iNumOfUIConstraints, kUIConstraintsMaxConsidered);
    for (int32_t i = 0; i < considered; ++i) {
      marks[i] = MentionsPanelOption(list->ppdConstT[i], keyTable);
      if (marks[i]) ++marked;
    }
  }
  if (count != nullptr) *count = marked;
  _DebugLog(trace, CFStringMakeConstant(kTraceLocalCounts), marked);

  auto* node = new _UIConstraintsListLocalCtrl();
  node->pSelf = node;
  node->pLocalConstT.reset(new ppd_const_t[marked]());
  AppendNode(list, node);
  ppd_const_t* table = node->pLocalConstT.get();
  // With nothing marked the loop never runs, so a null ppdConstT is not read.
  for (int32_t i = 0, next = 0; i < kUIConstraintsMaxConsidered && next < marked; ++i) {
    if (marks[i]) table[next++] = list->ppdConstT[i];
  }
  _LogEnd(trace);
  return table;
}

int32_t ReleaseUIConstrainstPPDListForEveryUserPaneArgument(_UIConstraintsList* list) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsReleaseList));
  if (list == nullptr) {
    _ErrorLog(trace, CFStringMakeConstant(kTraceInvalidParameter));
    _LogEnd(trace);
    return 0;
  }
  _UIConstraintsListLocalCtrl* node = list->pTopOfLocalCtrl;
  // The exchange reads pNext before the node is deleted.
  for (int32_t i = 0; node != nullptr && i < list->iNumOfLocalAlloc; ++i) delete std::exchange(node, node->pNext);
  list->pTopOfLocalCtrl = nullptr;
  list->iNumOfLocalAlloc = 0;
  _LogEnd(trace);
  return 0;
}

int32_t UIConstraintsPPDFinalize(_UIConstraintsList* list) {
  OVDebug* trace = OVDebug::Start(nullptr, CFStringMakeConstant(kTraceConstraintsFinalize));
  if (list == nullptr) {
    _ErrorLog(trace, CFStringMakeConstant(kTraceInvalidParameter));
    _LogEnd(trace);
    return kOVParamErr;
  }
  if (list->ppdConstT) {
    list->ppdConstT.reset();
    // The count must drop with the copy, as table creation and logging read it.
    list->iNumOfUIConstraints = 0;
  }
  _LogEnd(trace);
  return 0;
}
