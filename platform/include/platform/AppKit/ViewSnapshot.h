// Pictures of a view tree: an SVG document of a view and its subviews as
// the toolkit would draw them, with a summary beneath, so a panel can be
// looked at rather than read as text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/AppKit/NSView.h"
#include "platform/CoreFoundation.h"

enum class SnapshotAppearance { kLight, kDark };

// The appearance of the user defaults (NSInterfaceStyleIsDark).
QX_PLATFORM_API SnapshotAppearance SnapshotAppearanceFromDefaults();

// One line beneath the view: "title: value" (UTF-8).
struct SnapshotSummaryLine {
  std::string title;
  std::string value;
};

struct ViewSnapshotOptions {
  // Null: the one the user defaults give.
  std::optional<SnapshotAppearance> appearance;
  // A caption above the view (the panel's name); none when empty.
  std::string caption;
  std::vector<SnapshotSummaryLine> summary;
};

// The lines of a summary dictionary: for each title in the array under
// orderKey, in that order, the title and its text in the dictionary (titles
// without a string are left out). Empty for null or without that array.
QX_PLATFORM_API std::vector<SnapshotSummaryLine> SnapshotSummaryFromDictionary(CFDictionaryRef summary,
                                                                               CFStringRef orderKey);

// The SVG document (UTF-8) of view and its visible subviews, drawn at their
// frames on the appearance's background: check boxes and radio cells with
// their states, pop-ups with the selected item's title, push buttons, text
// fields with their text (secure fields show one bullet per character, never
// the text), labels (fields that are not editable) in their text colour, and
// views of no kind of their own as containers. Disabled controls are drawn
// dimmed; labels carry their state in their colour. Hidden views and what
// they hold are left out. The view's own frame gives the picture its size
// (when it has none, its subviews' extent does); the caption stands above it
// and the summary lines beneath. Every text is escaped for XML, and
// characters XML cannot hold become U+FFFD. A null view draws only caption
// and summary.
QX_PLATFORM_API std::string ViewSnapshotSVG(const NSView* view, const ViewSnapshotOptions& options);

// Writes ViewSnapshotSVG to path through a temporary file renamed over it,
// so a reader never sees half a picture. False, with the reason in error
// when given, when it cannot be written; an old file at path then stays.
QX_PLATFORM_API bool ViewSnapshotWrite(const NSView* view, const ViewSnapshotOptions& options, const std::string& path,
                                       std::string* error = nullptr);
