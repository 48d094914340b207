/*
 * Gives a panel's controls one interface, whatever their AppKit class. CTblCreate builds a table
 * with one item per definition, and CTblRelease frees it. An item's kind decides how its value and
 * enabled state are read and written; its option record, if it has one, describes the matching PPD
 * option. Selections travel as numbers, from the control through PDEControlDataGetIntValue to an
 * index into the option's choices, which the two ticket functions pass on. The functions that take
 * an item accept null.
 */
#include "pdecore/ControlData.h"

#include <new>

#include "platform/AppKit/NSColor.h"
#include "platform/AppKit/NSMatrix.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/AppKit/NSTextField.h"
#include "platform/Foundation.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/PPDAccess.h"
#include "pdecore/Status.h"
#include "pdecore/TicketStore.h"

namespace {

NSPopUpButton* PopUpOf(const PDEControlData* item) {
  // Kind and class must both match, so an item declared as a pop-up but holding another control is
  // not treated as one.
  return item != nullptr && item->kind == kPDEControlKindPopUp ? dynamic_cast<NSPopUpButton*>(item->control) : nullptr;
}

NSMatrix* RadioGroupOf(const PDEControlData* item) {
  return item != nullptr && item->kind == kPDEControlKindRadioGroup ? dynamic_cast<NSMatrix*>(item->control) : nullptr;
}

// How the items of a radio group are laid out; only a single row or a single
// column has items that a number can address.
enum class RadioLayout { kNone, kRow, kColumn };

// A 1 x 4 matrix is a row, 4 x 1 a column, and 2 x 3 neither. A single cell counts as a row, which
// addresses the same cell as a column would.
RadioLayout LayoutOf(const NSMatrix* matrix) {
  if (matrix == nullptr || matrix->numberOfRows() <= 0) return RadioLayout::kNone;
  if (matrix->numberOfRows() == 1) return RadioLayout::kRow;
  if (matrix->numberOfColumns() == 1) return RadioLayout::kColumn;
  return RadioLayout::kNone;
}

// The cell of a single-row or single-column radio group at the 0-based item
// index; null elsewhere.
NSCell* RadioCellAt(const NSMatrix* matrix, CFIndex index) {
  switch (LayoutOf(matrix)) {
    case RadioLayout::kRow:
      return matrix->cellAtRow(0, index);
    case RadioLayout::kColumn:
      return matrix->cellAtRow(index, 0);
    case RadioLayout::kNone:
      break;
  }
  return nullptr;
}

// Item numbers count from 1; 0 addresses the first item as well, and a
// negative number addresses none.
CFIndex IndexOfItemNumber(int32_t itemNumber) { return itemNumber > 0 ? itemNumber - 1 : itemNumber; }

// Fills item from def; with a PPD also its option record.
void SetupItem(PDEControlData& item, const PDEControlDataDef& def, ppd_file_t* ppd) {
  item.id = def.id;
  item.control = def.control;
  item.kind = static_cast<uint32_t>(def.kind);
  item.key = def.key;
  // Static text offers no choice, and without a key there is nothing to look up, so ppdInfo stays
  // empty in these cases.
  if (ppd != nullptr && item.kind != kPDEControlKindStaticText && item.key != nullptr) {
    const std::string keyword = CFStringToStdString(item.key);
    item.ppdInfo.reset(CreatePPDUIOption(ppd, keyword.c_str()));
  }
  // With automatic enabling on, AppKit would set the menu items' states itself and overrule
  // PDEControlDataItemSetEnabled.
  if (NSPopUpButton* popUp = PopUpOf(&item)) popUp->setAutoenablesItems(false);
}

}  // namespace

void PDEStaticTextSetEnabled(NSControl* control, bool enabled) {
  auto* label = dynamic_cast<NSTextField*>(control);
  if (label == nullptr) return;
  const NSColor* color = NSColor::grayColor();
  // Only the colour shows the state here. It is chosen at the time of the call, so after a change
  // between light and dark appearance the function has to be called again.
  if (enabled) color = NSInterfaceStyleIsDark() ? NSColor::whiteColor() : NSColor::blackColor();
  label->setTextColor(color);
}

// Lets unique_ptr free option records with DeletePPDUIOption, the counterpart of
// CreatePPDUIOption.
void PPDUIOptionDeleter::operator()(_PPDUIOption* record) const { DeletePPDUIOption(record); }

void CTblCreate(PDEControlDataTbl** table, const PDEControlDataDef* defs, int16_t count, ppd_file_t* ppd) {
  if (table == nullptr) return;
  *table = new (std::nothrow) PDEControlDataTbl();
  // The new table is already stored for the caller at this point, so missing definitions or a
  // failed allocation of the items leave a table without items, in which lookups find nothing.
  if (*table == nullptr || defs == nullptr || count <= 0) return;
  std::unique_ptr<PDEControlData[]> items(new (std::nothrow) PDEControlData[count]);
  if (!items) return;
  // The items are filled while the local pointer owns them; the table gets the array first and its
  // count after, so the count does not run ahead of the items.
  for (int16_t i = 0; i < count; ++i) SetupItem(items[i], defs[i], ppd);
  (*table)->items = std::move(items);
  (*table)->count = count;
}

void CTblRelease(PDEControlDataTbl** table) {
  if (table == nullptr) return;
  // Frees the items and, through PPDUIOptionDeleter, their option records, but not the controls,
  // which are held by plain pointer. Clearing the caller's pointer makes a second call harmless.
  delete *table;
  *table = nullptr;
}

int32_t CTblGetID(const PDEControlDataTbl* table, const NSControl* control) {
  for (int32_t i = 0; i < PDEControlDataTblGetCount(table); ++i)
    if (table->items[i].control == control) return table->items[i].id;
  return kOVNotFound;
}

int32_t PDEControlDataTblGetCount(const PDEControlDataTbl* table) { return table != nullptr ? table->count : 0; }

PDEControlData* PDEControlDataGetByIndex(const PDEControlDataTbl* table, int32_t index) {
  if (index < 0 || index >= PDEControlDataTblGetCount(table)) return nullptr;
  // Points into the table's own array, so the result is valid only until CTblRelease.
  return &table->items[index];
}

PDEControlData* PDEControlDataGetByID(const PDEControlDataTbl* table, int32_t id) {
  for (int32_t i = 0; i < PDEControlDataTblGetCount(table); ++i)
    if (table->items[i].id == id) return &table->items[i];
  return nullptr;
}

int32_t PDEControlDataID(const PDEControlData* item) { return item != nullptr ? item->id : 0; }

uint32_t PDEControlDataKind(const PDEControlData* item) { return item != nullptr ? item->kind : kPDEControlKindNone; }

CFStringRef PDEControlDataKey(const PDEControlData* item) { return item != nullptr ? item->key : nullptr; }

_PPDUIOption* PDEControlDataPPDInfo(const PDEControlData* item) {
  return item != nullptr ? item->ppdInfo.get() : nullptr;
}

bool PDEControlDataIsEnabled(const PDEControlData* item) {
  return item != nullptr && item->control != nullptr && item->control->isEnabled();
}

void PDEControlDataSetEnabled(const PDEControlData* item, bool enabled) {
  if (item == nullptr || item->control == nullptr) return;
  switch (item->kind) {
    // These two kinds are left as they are; static text goes by colour, and the remaining kinds
    // take the control's own enabled flag.
    case kPDEControlKindDataBrowser:
    case kPDEControlKindGroupBox:
      return;
    case kPDEControlKindStaticText:
      PDEStaticTextSetEnabled(item->control, enabled);
      return;
    default:
      item->control->setEnabled(enabled);
  }
}

// Pop-ups and radio groups answer with the selected position, other kinds with the control's own
// integer, which zeroBased does not shift. With the third item selected the result is 2 when
// zeroBased and 3 otherwise. A pop-up with no selection gives -1 or 0 accordingly.
int32_t PDEControlDataGetIntValue(const PDEControlData* item, bool zeroBased) {
  if (item == nullptr) return kOVNotFound;
  const int32_t offset = zeroBased ? 0 : 1;
  if (item->kind == kPDEControlKindPopUp) {
    NSPopUpButton* popUp = PopUpOf(item);
    // The position is meant as an index into the option's choices, so a pop-up without an option
    // record has none to report.
    if (!item->ppdInfo || popUp == nullptr) return kOVNotFound;
    return static_cast<int32_t>(popUp->indexOfSelectedItem()) + offset;
  }
  if (item->kind == kPDEControlKindRadioGroup) {
    NSMatrix* matrix = RadioGroupOf(item);
    switch (LayoutOf(matrix)) {
      case RadioLayout::kRow:
        return static_cast<int32_t>(matrix->selectedColumn()) + offset;
      case RadioLayout::kColumn:
        return static_cast<int32_t>(matrix->selectedRow()) + offset;
      case RadioLayout::kNone:
        return kOVNotFound;
    }
  }
  return item->control != nullptr ? item->control->intValue() : 0;
}

void PDEControlDataSetIntValue(const PDEControlData* item, int32_t value, bool zeroBased) {
  if (item == nullptr) return;
  // Reverses the getter's offset: counting from 1, the value 3 selects index 2. Widening comes
  // before the subtraction so that the smallest int32_t does not overflow where CFIndex has 64
  // bits.
  const CFIndex index = zeroBased ? value : static_cast<CFIndex>(value) - 1;
  if (item->kind == kPDEControlKindPopUp) {
    NSPopUpButton* popUp = PopUpOf(item);
    if (item->ppdInfo && popUp != nullptr) popUp->selectItemAtIndex(index);
    return;
  }
  if (item->kind == kPDEControlKindRadioGroup) {
    NSMatrix* matrix = RadioGroupOf(item);
    switch (LayoutOf(matrix)) {
      case RadioLayout::kRow:
        matrix->selectCellAtRow(0, index);
        break;
      case RadioLayout::kColumn:
        matrix->selectCellAtRow(index, 0);
        break;
      case RadioLayout::kNone:
        break;
    }
    return;
  }
  // Passes the value, not the index, since the getter returns these controls' integers unshifted
  // too.
  if (item->control != nullptr) item->control->setIntValue(value);
}

int32_t PDEControlDataItemGetCount(const PDEControlData* item) {
  if (NSPopUpButton* popUp = PopUpOf(item)) return static_cast<int32_t>(popUp->numberOfItems());
  NSMatrix* matrix = RadioGroupOf(item);
  if (LayoutOf(matrix) == RadioLayout::kNone) return kOVNotFound;
  // One of the factors is 1 here, so the product is the number of items; the layout test has
  // already ruled out null and larger grids.
  return static_cast<int32_t>(matrix->numberOfRows() * matrix->numberOfColumns());
}

bool PDEControlDataItemIsEnabled(const PDEControlData* item, int32_t itemNumber) {
  // Item 3 becomes index 2, while 0 and 1 both become 0.
  const CFIndex index = IndexOfItemNumber(itemNumber);
  if (NSPopUpButton* popUp = PopUpOf(item)) {
    const NSMenuItem* menuItem = popUp->itemAtIndex(index);
    return menuItem != nullptr && menuItem->isEnabled();
  }
  const NSCell* cell = RadioCellAt(RadioGroupOf(item), index);
  return cell != nullptr && cell->isEnabled();
}

void PDEControlDataItemSetEnabled(const PDEControlData* item, int32_t itemNumber, bool enabled) {
  const CFIndex index = IndexOfItemNumber(itemNumber);
  if (NSPopUpButton* popUp = PopUpOf(item)) {
    if (NSMenuItem* menuItem = popUp->itemAtIndex(index)) menuItem->setEnabled(enabled);
    return;
  }
  if (NSCell* cell = RadioCellAt(RadioGroupOf(item), index)) cell->setEnabled(enabled);
}

void UpdateTicketWithPDEControl(const PDEControlData* item, PDECoreSession* session) {
  // Edit texts hold free text, not one of a list of choices, so they have no index to write.
  if (item == nullptr || item->kind == kPDEControlKindEditText || item->kind == kPDEControlKindUnicodeEditText) return;
  UpdateTicketWithPPDOption(session, item->ppdInfo.get(), PDEControlDataGetIntValue(item, true));
}

void PDECustomSetJobTicketWithArgument(const PDEControlData* item, PDECoreSession* session) {
  CFStringRef keyword = PDEControlDataKey(item);
  // A non-null key also proves that item is not null, which the direct use of item below relies
  // on.
  if (keyword == nullptr) return;
  ppd_file_t* ppd = nullptr;
  GetPPDReference(session, &ppd);
  std::unique_ptr<_PPDUIOption, PPDUIOptionDeleter> temporary;
  _PPDUIOption* option = item->ppdInfo.get();
  // An item without an option record gets a temporary one built from its key; it is gone on
  // return, together with the index stored in it.
  if (option == nullptr) {
    temporary.reset(CreatePPDUIOptionWithCFKey(ppd, keyword));
    option = temporary.get();
  }
  if (option != nullptr && option->choices) {
    const int32_t index = PDEControlDataGetIntValue(item, true);
    // With four choices the indexes 0 to 3 pass; the -1 of a missing selection fails and leaves
    // ticket and PPD unchanged.
    if (index >= 0 && index < option->numChoices) {
      option->curIndex = static_cast<int16_t>(index);
      CFStringRef choice = option->choices[index].key.get();
      if (choice != nullptr) {
        // Without a model dictionary the choice is still marked in the PPD.
        if (CFMutableDictionaryRef model = PDECoreGetModelDictionary(session))
          CFDictionarySetValue(model, keyword, choice);
        PPDMarkChoiceUTF8(ppd, keyword, choice);
      }
    }
  }
  // Balances GetPPDReference and has to follow the marking, which still uses ppd.
  if (ppd != nullptr) FreePPDReference(ppd);
}
