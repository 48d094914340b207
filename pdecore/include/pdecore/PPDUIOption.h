// A snapshot of one option of the open PPD: its keyword and display text,
// its choices as strings, the index of the PPD's default choice and of the
// choice current when the snapshot was taken. The choices of "PageSize"
// also carry their paper's size and imageable area, so that the document's
// paper can be matched to a page size.
//
// A record is either made by CreatePPDUIOption and ended by
// DeletePPDUIOption, or lives inside another structure (the core context) or
// as a local, filled by SetupPPDUIOption and emptied by ClearPPDUIOption.
// The record owns its strings, its choices and their paper blocks; the
// choices point back at their record, so a record is never copied or moved.
#pragma once

#include <cstdint>
#include <memory>

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"

struct _PPDUIOption;

// A page size in points: the paper's width and length, then its imageable
// area (single-precision values of the PPD, widened).
struct PPDChoicePaper {
  double width = 0;
  double length = 0;
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
};

struct _PPDUIChoice {
  CFRef<CFStringRef> key;                 // choice keyword, from UTF-8
  CFRef<CFStringRef> alias;               // display text in the PPD's encoding; null when it does not convert
  std::unique_ptr<PPDChoicePaper> paper;  // only for the choices of "PageSize"
  _PPDUIOption* option = nullptr;         // the record that owns this choice
};

struct _PPDUIOption {
  _PPDUIOption() = default;
  _PPDUIOption(const _PPDUIOption&) = delete;
  _PPDUIOption& operator=(const _PPDUIOption&) = delete;

  CFRef<CFStringRef> keyword;  // option keyword, from UTF-8
  CFRef<CFStringRef> alias;    // display text in the PPD's encoding; null when it does not convert
  uint8_t conflicted = 0;      // set by nothing in this system
  int16_t defIndex = 0;        // the PPD's default choice; 0 when the default names none
  int16_t curIndex = 0;        // the marked choice at setup, else defIndex
  int16_t numChoices = 0;
  std::unique_ptr<_PPDUIChoice[]> choices;  // numChoices entries, in PPD order
};

// Fills an empty record from the option keyword of ppd. False, with the
// record untouched, when the option is missing, has no choices or more than
// a record can count. Otherwise the record is filled and the result is true,
// except for "InputSlot", "PageSize" and "PageRegion" when no choice is
// marked: false, the record filled all the same. "PageSize" also gets its
// paper blocks (SetupPPDPageSize).
bool SetupPPDUIOption(_PPDUIOption* record, ppd_file_t* ppd, const char* keyword);

// Gives the choices of a "PageSize" record the size and imageable area of
// the PPD's page size of the same name. False unless the record's keyword is
// "PageSize" (letter case ignored) and the PPD has as many page sizes as the
// record has choices.
bool SetupPPDPageSize(_PPDUIOption* record, ppd_file_t* ppd);

// Releases the strings, choices and paper blocks of record; the index fields
// stay as they are.
void ClearPPDUIOption(_PPDUIOption* record);

// A new record of the option keyword of ppd, or null (logging
// "keyword:%s is NULL") when the option is missing, has no choices or
// SetupPPDUIOption refuses it.
_PPDUIOption* CreatePPDUIOption(ppd_file_t* ppd, const char* keyword);

// CreatePPDUIOption for a keyword given as a string; null, without a
// message, for a null keyword or one that takes more than 40 UTF-8 bytes.
_PPDUIOption* CreatePPDUIOptionWithCFKey(ppd_file_t* ppd, CFStringRef keyword);

// Ends a record made by CreatePPDUIOption; null is allowed.
void DeletePPDUIOption(_PPDUIOption* record);

// The key of the last choice whose display text equals alias ignoring letter
// case, borrowed from the record; null when there is none.
CFStringRef PPDUIOptionAliasToKey(_PPDUIOption* record, CFStringRef alias);

// Finds the first page size whose width and length equal the rectangle's
// (|right - left| and |bottom - top|, each rounded to single precision).
// True, with its choice key (borrowed) in *choiceKey when given, when there
// is one; false for a record that is not "PageSize".
bool PPDPaperSizeFindAdjustedPMRect(_PPDUIOption* record, const PMRect* rect, CFStringRef* choiceKey);
