// --snapshot: the panels as pictures.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "Dialog.h"

namespace printdialog {

// The file of a panel's picture in folder: <kind>.svg, or <kind>-<number>.svg
// when number is not empty. Characters of kind that do not belong in a plain
// file name (anything but letters, digits, '-', '_' and '.', and a leading
// '.') become '_', so a panel cannot name a file outside folder.
std::filesystem::path SnapshotPath(const std::filesystem::path& folder, std::string_view kind,
                                   const std::string& number);

// Writes every panel as it stands now as an SVG picture (see SnapshotPath),
// in the appearance of the user defaults, the panel's name above and its
// summary beneath; the panel is shown for it and hidden again, as --show
// does. False, with the reasons on err, when a picture cannot be written.
bool WriteSnapshots(const Dialog& dialog, const std::filesystem::path& folder, const std::string& number,
                    std::ostream& err);

}  // namespace printdialog
