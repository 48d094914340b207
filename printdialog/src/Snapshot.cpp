/*
 * Writes a picture of each panel of a dialog into a folder, naming the file after the panel's kind
 * and the optional number. A panel's view, caption and summary are all read between its willShow
 * and shouldHide.
 */
#include "Snapshot.h"

#include "platform/AppKit/ViewSnapshot.h"
#include "platform/Foundation.h"

namespace printdialog {
namespace {

bool IsFileNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

std::string FileNameOf(std::string_view kind) {
  std::string name(kind.empty() ? "panel" : kind);
  for (char& c : name) {
    if (!IsFileNameCharacter(c)) {
      c = '_';
    }
  }
  // The dot is replaced after the other characters: "../x" becomes ".._x" in the loop and "_._x"
  // here.
  if (name.front() == '.') {
    name.front() = '_';
  }
  return name;
}

ViewSnapshotOptions OptionsFor(PDEPanel& panel) {
  ViewSnapshotOptions options;
  if (CFStringRef name = panel.panelName()) {
    options.caption = CFStringToStdString(name);
  }
  CFRef<CFDictionaryRef> summary = panel.summaryInfo();
  options.summary = SnapshotSummaryFromDictionary(summary.get(), kPDESummaryDisplayOrder);
  return options;
}

}  // namespace

std::filesystem::path SnapshotPath(const std::filesystem::path& folder, std::string_view kind,
                                   const std::string& number) {
  return folder / (FileNameOf(kind) + (number.empty() ? "" : "-" + number) + ".svg");
}

bool WriteSnapshots(const Dialog& dialog, const std::filesystem::path& folder, const std::string& number,
                    std::ostream& err) {
  bool written = true;
  for (const CFRef<PDEPanel*>& panel : dialog.panels) {
    panel->willShow();
    const std::filesystem::path path = SnapshotPath(folder, CFStringToStdString(panel->panelKind()), number);
    std::string reason;
    if (!ViewSnapshotWrite(panel->panelView(), OptionsFor(*panel.get()), path.string(), &reason)) {
      err << "printdialog: --snapshot: " << reason << "\n";
      // A failure is only remembered: this panel is still hidden and the remaining ones are still
      // written.
      written = false;
    }
    panel->shouldHide();
  }
  return written;
}

}  // namespace printdialog
