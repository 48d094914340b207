/*
 * Arranges cells in a grid with at most one selected position. The cells lie row by row in one
 * vector, whose length is rows times columns and which never holds null. Changes to the grid or
 * the selection end in updateStates, which makes the cells' states follow the selection. A nib
 * description is checked for shape first, then sizes the grid and fills it cell by cell.
 */
#include <algorithm>

#include "AppKitSupport.h"
#include "platform/AppKit/NSMatrix.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSMatrix::classObject();

// A cell from its nib description: a title or a dictionary of attributes.
CFRef<NSCell*> makeNibCell(CFTypeRef description) {
  CFRef<NSCell*> cell = CFRef<NSCell*>::adopt(new NSButtonCell());
  if (CFStringRef title = appkit::nibString(description)) {
    cell->setTitle(title);
    return cell;
  }
  // A dictionary with an attribute that is not accepted gives no cell at all, not a
  // half-configured one.
  return appkit::setNibAttributes(cell.get(), description) ? cell : nullptr;
}

bool isArray(CFTypeRef value) { return value != nullptr && CFGetTypeID(value) == CFArrayGetTypeID(); }
}  // namespace

const NSClass* NSMatrix::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSMatrix>(
      "NSMatrix", NSControl::classObject(),
      {"numberOfRows", "numberOfColumns", "renewRows:columns:", "putCell:atRow:column:", "cellAtRow:column:",
       "selectedRow", "selectedColumn", "selectedCell", "selectCellAtRow:column:"});
  return cls;
}

NSMatrix::NSMatrix() { setClass(classObject()); }

bool NSMatrix::contains(CFIndex row, CFIndex column) const {
  return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

// Resizes the grid, keeping cells at their row and column and filling new positions with button
// cells. Negative sizes count as zero.
void NSMatrix::renewRows(CFIndex rows, CFIndex columns) {
  rows = std::max<CFIndex>(rows, 0);
  columns = std::max<CFIndex>(columns, 0);
  std::vector<CFRef<NSCell*>> cells;
  cells.reserve(static_cast<size_t>(rows * columns));
  for (CFIndex row = 0; row < rows; ++row) {
    for (CFIndex column = 0; column < columns; ++column) {
      // Looks up the old grid, so cells_, rows_ and columns_ may change only after the loops.
      // Going from 2 to 3 columns, the cell at row 1, column 0 moves from index 2 to index 3.
      NSCell* kept = cellAtRow(row, column);
      cells.push_back(kept != nullptr ? CFRef<NSCell*>::retain(kept) : CFRef<NSCell*>::adopt(new NSButtonCell()));
    }
  }
  cells_ = std::move(cells);
  rows_ = rows;
  columns_ = columns;
  // The selection is a position, so it survives only if that position still exists: row 2 selected
  // in a grid cut to two rows becomes -1, -1.
  if (!contains(selectedRow_, selectedColumn_)) {
    selectedRow_ = -1;
    selectedColumn_ = -1;
  }
  updateStates();
}

void NSMatrix::putCell(NSCell* cell, CFIndex row, CFIndex column) {
  if (cell == nullptr || !contains(row, column)) {
    return;
  }
  // Row-major index: with 3 columns, row 1, column 2 is 1 * 3 + 2 = 5.
  cells_[static_cast<size_t>(row * columns_ + column)] = CFRef<NSCell*>::retain(cell);
  // The new cell's own state is overwritten, on if it sits at the selected position and off
  // otherwise.
  updateStates();
}

NSCell* NSMatrix::cellAtRow(CFIndex row, CFIndex column) const {
  return contains(row, column) ? cells_[static_cast<size_t>(row * columns_ + column)].get() : nullptr;
}

// The pair -1, -1 clears the selection; any other position outside the grid leaves it unchanged.
void NSMatrix::selectCellAtRow(CFIndex row, CFIndex column) {
  if (row == -1 && column == -1) {
    selectedRow_ = -1;
    selectedColumn_ = -1;
  } else if (contains(row, column)) {
    selectedRow_ = row;
    selectedColumn_ = column;
  } else {
    return;
  }
  updateStates();
}

void NSMatrix::updateStates() {
  const NSCell* selected = selectedCell();
  for (const CFRef<NSCell*>& cell : cells_) {
    // Compared by pointer, so one cell object placed at two positions is on at both when either is
    // selected.
    cell->setState(cell.get() == selected ? 1 : 0);
  }
}

bool NSMatrix::setNibCells(CFTypeRef rows) {
  if (!isArray(rows)) {
    return false;
  }
  const std::vector<CFTypeRef>& rowList = static_cast<CFArrayRef>(rows)->values();
  CFIndex columns = 0;
  // All rows are checked before anything changes, so a malformed description leaves the matrix as
  // it was. The widest row sets the column count: rows of 2 and 3 cells make a 2 by 3 grid.
  for (CFTypeRef row : rowList) {
    if (!isArray(row)) {
      return false;
    }
    columns = std::max(columns, CFArrayGetCount(static_cast<CFArrayRef>(row)));
  }
  renewRows(static_cast<CFIndex>(rowList.size()), columns);
  bool allTaken = true;
  for (CFIndex row = 0; row < rows_; ++row) {
    CFArrayRef descriptions = static_cast<CFArrayRef>(rowList[static_cast<size_t>(row)]);
    // Stops at the row's own length; positions beyond it keep the cell that renewRows put there.
    for (CFIndex column = 0; column < CFArrayGetCount(descriptions); ++column) {
      CFRef<NSCell*> cell = makeNibCell(CFArrayGetValueAtIndex(descriptions, column));
      allTaken = cell && allTaken;
      // A null cell is ignored by putCell, so a bad description leaves the existing cell in place
      // and the rest are still read; only the result reports it.
      putCell(cell.get(), row, column);
    }
  }
  return allTaken;
}

bool NSMatrix::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSMatrix> kAttributes[] = {
      {"cells", [](NSMatrix& matrix, CFTypeRef rows) { return matrix.setNibCells(rows); }},
  };
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSControl::setNibAttribute(key, value);
}
