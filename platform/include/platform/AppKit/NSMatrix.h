// Matrices: a grid of cells of which one is selected, as radio groups are.
#pragma once

#include <string_view>
#include <vector>

#include "platform/AppKit/NSCell.h"
#include "platform/AppKit/NSControl.h"

// A matrix holds rows x columns cells (retained), rows and columns counting
// from 0. It works as a radio group: the selected cell is on and every other
// cell off. A new matrix has no rows, no columns and no selection (-1, -1).
class QX_PLATFORM_API NSMatrix : public NSControl {
 public:
  NSMatrix();

  // The registered class "NSMatrix".
  static const NSClass* classObject();

  CFIndex numberOfRows() const { return rows_; }
  CFIndex numberOfColumns() const { return columns_; }
  // Changes the size; cells inside both sizes stay where they are, new
  // places get new NSButtonCells. A selection outside the new size is
  // dropped. Negative sizes count as 0.
  void renewRows(CFIndex rows, CFIndex columns);
  // Replaces the cell at that place; refused for null and outside.
  void putCell(NSCell* cell, CFIndex row, CFIndex column);
  NSCell* cellAtRow(CFIndex row, CFIndex column) const;  // null outside

  CFIndex selectedRow() const { return selectedRow_; }
  CFIndex selectedColumn() const { return selectedColumn_; }
  NSCell* selectedCell() const { return cellAtRow(selectedRow_, selectedColumn_); }
  // Selects the cell at that place, whatever its enabled state (that only
  // stops the user). -1, -1 clears the selection; another place outside the
  // matrix changes nothing.
  void selectCellAtRow(CFIndex row, CFIndex column);

  // Nib attributes: "cells", an array of rows, each an array of cell titles
  // (or of dictionaries of NSCell attributes), which sizes the matrix by its
  // row count and longest row; then those of NSControl.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;

 private:
  bool contains(CFIndex row, CFIndex column) const;
  bool setNibCells(CFTypeRef rows);
  void updateStates();

  std::vector<CFRef<NSCell*>> cells_;  // row by row
  CFIndex rows_ = 0;
  CFIndex columns_ = 0;
  CFIndex selectedRow_ = -1;
  CFIndex selectedColumn_ = -1;
};
