// The control data table: one item for each control of a panel that is bound
// to a PPD option (check boxes, pop-up buttons and the labels of pop-ups),
// with the panel's numeric control ID, a four-character control kind, the
// option keyword and the option's record built from the PPD. The UI
// constraints engine and the job-ticket update after a user action work on
// it. Beside it, the PPD key table names, for each option a panel handles,
// the ID of its item and the controls disabled together with it.
//
// Every function accepts a null table or item and then does nothing or
// answers the neutral value given with it.
#pragma once

#include <cstdint>
#include <memory>

#include <cups/ppd.h>

#include "platform/AppKit/NSControl.h"
#include "platform/CoreFoundation.h"
#include "pdecore/CoreSession.h"
#include "pdecore/PPDUIOption.h"

// A four-character control kind: the four letters as one 32-bit number, the
// first letter in the most significant byte.
constexpr uint32_t PDEFourCharCode(const char (&code)[5]) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

inline constexpr uint32_t kPDEControlKindCheckBox = PDEFourCharCode("cbox");
inline constexpr uint32_t kPDEControlKindPopUp = PDEFourCharCode("popb");
// A matrix of cells that is a single row or a single column.
inline constexpr uint32_t kPDEControlKindRadioGroup = PDEFourCharCode("rgrp");
inline constexpr uint32_t kPDEControlKindEditText = PDEFourCharCode("etxt");
inline constexpr uint32_t kPDEControlKindUnicodeEditText = PDEFourCharCode("eutx");
inline constexpr uint32_t kPDEControlKindStaticText = PDEFourCharCode("stxt");
inline constexpr uint32_t kPDEControlKindIcon = PDEFourCharCode("icon");
inline constexpr uint32_t kPDEControlKindDataBrowser = PDEFourCharCode("datb");
inline constexpr uint32_t kPDEControlKindGroupBox = PDEFourCharCode("grpb");

// The kind an accessor answers for a null item.
inline constexpr uint32_t kPDEControlKindNone = 0xFFFFFFFFu;

// One definition of an item, the input of CTblCreate.
struct PDEControlDataDef {
  int16_t id = 0;
  NSControl* control = nullptr;
  uintptr_t kind = 0;         // the four-character kind in the low 32 bits
  CFStringRef key = nullptr;  // the PPD option keyword; not retained
};

// Deletes an item's option record with DeletePPDUIOption.
struct PPDUIOptionDeleter {
  void operator()(_PPDUIOption* record) const;
};

// One item. Everything is zero or null when the table is created; the fields
// from editTextString on, except ppdInfo, belong to item kinds no panel of
// this system uses, so nothing sets them.
struct PDEControlData {
  int32_t id = 0;                // the panel's control ID
  NSControl* control = nullptr;  // not retained
  uint32_t kind = 0;             // four-character control kind
  CFStringRef key = nullptr;     // PPD option keyword; not retained
  CFRef<CFStringRef> editTextString;
  // The option of key with its choices; null for static texts and when the
  // PPD has no such option.
  std::unique_ptr<_PPDUIOption, PPDUIOptionDeleter> ppdInfo;
  Boolean initEnable = false;
  int32_t minValue = 0;
  int32_t maxValue = 0;
  int32_t defValue = 0;
  CFRef<CFStringRef> defString;
  int32_t value = 0;
  CFRef<CFMutableStringRef> string;
  void* data = nullptr;  // free for the panel's use
};

struct PDEControlDataTbl {
  std::unique_ptr<PDEControlData[]> items;  // count items
  int16_t count = 0;
};

// The controls disabled together with a PPD option's control: the first
// count entries of ids are read (a -1 may stand behind them).
struct RelatedControls {
  int32_t count = 0;
  const int32_t* ids = nullptr;
};

// Longest PPD option keyword of a PPD key table entry, with its NUL.
inline constexpr size_t kSetupPPDKeywordSize = PPD_MAX_NAME;

// One entry of a panel's PPD key table, a constant array closed by an entry
// whose keyword is empty.
struct SetupPPDKey {
  char keyword[kSetupPPDKeywordSize] = {};
  int32_t controlID = 0;                     // id of the item that shows this option
  const RelatedControls* related = nullptr;  // may be null
};

// The entry of a PPD key table for a keyword constant (Constants.h); a
// keyword too long for the entry does not compile.
template <size_t N>
constexpr SetupPPDKey SetupPPDKeyEntry(const char (&keyword)[N], int32_t controlID,
                                       const RelatedControls* related = nullptr) {
  static_assert(N <= kSetupPPDKeywordSize, "PPD option keywords take at most 40 characters");
  SetupPPDKey entry;
  for (size_t i = 0; i < N; ++i) entry.keyword[i] = keyword[i];
  entry.controlID = controlID;
  entry.related = related;
  return entry;
}

// The number of entries of a PPD key table before its closing entry.
template <size_t N>
constexpr int32_t SetupPPDKeyCount(const SetupPPDKey (&)[N]) {
  static_assert(N >= 1, "a PPD key table ends in an entry whose keyword is empty");
  return static_cast<int32_t>(N - 1);
}

// Builds a table of count items from defs and stores it in *table (nothing
// when table is null). With a PPD, every item that is no static text and has
// a key gets its option record (CreatePPDUIOption, which logs
// "keyword:%s is NULL" when the PPD lacks the option). Pop-ups stop enabling
// their menu items automatically, so item states stay as set. When the items
// cannot be had, the table is empty (count 0). IDs are not checked: lookups
// find the first match.
void CTblCreate(PDEControlDataTbl** table, const PDEControlDataDef* defs, int16_t count, ppd_file_t* ppd);

// Destroys *table with its items' records and strings and sets *table to
// null.
void CTblRelease(PDEControlDataTbl** table);

// The id of the first item whose control is control; -1 when none is.
int32_t CTblGetID(const PDEControlDataTbl* table, const NSControl* control);

// The number of items; 0 for a null table.
int32_t PDEControlDataTblGetCount(const PDEControlDataTbl* table);

// The item at the 0-based index, borrowed from the table; null outside.
PDEControlData* PDEControlDataGetByIndex(const PDEControlDataTbl* table, int32_t index);

// The first item with that id, borrowed from the table; null when none has.
PDEControlData* PDEControlDataGetByID(const PDEControlDataTbl* table, int32_t id);

// Field accessors: 0, kPDEControlKindNone, null and null for a null item.
int32_t PDEControlDataID(const PDEControlData* item);
uint32_t PDEControlDataKind(const PDEControlData* item);
CFStringRef PDEControlDataKey(const PDEControlData* item);
_PPDUIOption* PDEControlDataPPDInfo(const PDEControlData* item);

// The control's own enabled state; false for a null item.
bool PDEControlDataIsEnabled(const PDEControlData* item);

// Enables or disables the control; a static text changes its text colour
// instead (PDEStaticTextSetEnabled). Data browsers and group boxes are left
// as they are.
void PDEControlDataSetEnabled(const PDEControlData* item, bool enabled);

// The static text's side of that: its text colour, gray when disabled and,
// when enabled, white under the dark appearance (NSInterfaceStyleIsDark),
// black otherwise; the control itself stays enabled. Also the labels that a
// panel's enable rule greys with their entry. Nothing for a control that is
// no text field.
void PDEStaticTextSetEnabled(NSControl* label, bool enabled);

// The integer value. Pop-ups (with an option record) and radio groups of a
// single row or column answer the selected item, as a 0-based index when
// zeroBased is true, else as a 1-based item number; without a record, or for
// other matrices, -1. Every other kind answers the control's own integer
// value (a check box 0 or 1). -1 for a null item.
int32_t PDEControlDataGetIntValue(const PDEControlData* item, bool zeroBased);

// Selects the item value (on the scale zeroBased names) of a pop-up with an
// option record or of a single-row or single-column radio group; sets the
// control's integer value for every other kind.
void PDEControlDataSetIntValue(const PDEControlData* item, int32_t value, bool zeroBased);

// The number of menu items of a pop-up, of cells of a single-row or
// single-column radio group; -1 otherwise.
int32_t PDEControlDataItemGetCount(const PDEControlData* item);

// The enabled state of a pop-up's menu item or a radio group's cell, by its
// 1-based item number (0 addresses the first item too). False, or nothing
// set, when there is no such item.
bool PDEControlDataItemIsEnabled(const PDEControlData* item, int32_t itemNumber);
void PDEControlDataItemSetEnabled(const PDEControlData* item, int32_t itemNumber, bool enabled);

// Writes the choice the control shows into the job: its key under the
// option's keyword in the model dictionary, and marked in the PPD
// (UpdateTicketWithPPDOption). Edit texts write nothing.
void UpdateTicketWithPDEControl(const PDEControlData* item, PDECoreSession* session);

// The constraints engine's writer after it has moved a control: moves the
// option record's curIndex to the control's choice, stores the choice key
// under the item's keyword in the model dictionary and marks it in the PPD
// when both keywords take 1 to 40 UTF-8 bytes and it is not marked yet
// (PPDMarkChoiceUTF8; PPDAccess.h sets the two marking rules side by side). An
// item without a record uses a temporary one made from its keyword.
void PDECustomSetJobTicketWithArgument(const PDEControlData* item, PDECoreSession* session);
