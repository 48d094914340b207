// A panel's core state for as long as the panel exists: the two keys of its
// model dictionary (model code and printer identifier), a snapshot of the
// PPD's page sizes and the UI constraints list. It is part of the panel
// object, starts empty, and is reached through the session record's
// Context.
#pragma once

#include <cstdint>
#include <memory>

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "pdecore/CoreSession.h"
#include "pdecore/PPDUIOption.h"

// One node of the chain of per-panel constraint tables made from a list.
struct _UIConstraintsListLocalCtrl {
  _UIConstraintsListLocalCtrl* pSelf = nullptr;
  _UIConstraintsListLocalCtrl* pPrev = nullptr;  // null for the first node
  _UIConstraintsListLocalCtrl* pNext = nullptr;  // null for the last node
  std::unique_ptr<ppd_const_t[]> pLocalConstT;   // the per-panel table this node records
};

// The PPD's UI constraints and the per-panel tables made from them. The
// list owns its chain: nodes are made with new, and the list deletes what
// is still linked when it ends.
struct _UIConstraintsList {
  _UIConstraintsList() = default;
  _UIConstraintsList(const _UIConstraintsList&) = delete;
  _UIConstraintsList& operator=(const _UIConstraintsList&) = delete;
  ~_UIConstraintsList();

  int32_t iNumOfUIConstraints = 0;                         // records in ppdConstT
  std::unique_ptr<ppd_const_t[]> ppdConstT;                // all the PPD's constraints, in PPD order
  int32_t iNumOfLocalAlloc = 0;                            // nodes in the chain
  _UIConstraintsListLocalCtrl* pTopOfLocalCtrl = nullptr;  // first node, or null
};

struct PDECoreContext {
  CFRef<CFStringRef> pluginName;      // set by nothing; stays null
  CFRef<CFStringRef> title;           // set by nothing; stays null
  CFRef<CFStringRef> ppdProductName;  // the model code "QX210"
  CFRef<CFStringRef> printQueueName;  // the printer current when the panel was set up
  _PPDUIOption ppdPapers;             // the PPD's "PageSize" option with paper blocks
  _UIConstraintsList CstList;
};

// Fills the context of session once, when the panel is created: the model
// code, the current printer's identifier and the PPD's page sizes. Always 0.
int32_t PDECoreOnInitialize(PDECoreSession* session);

// The context's page sizes (a reference into the context), or null.
_PPDUIOption* PDECoreGetPPDPapers(PDECoreSession* session);
