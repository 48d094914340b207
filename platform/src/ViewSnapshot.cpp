// Snapshots of view trees as SVG: each kind of control drawn at its frame
// in the colours of the appearance.
#include "platform/AppKit/ViewSnapshot.h"

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "SnapshotSvg.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"

namespace {

using snapshot::SvgWriter;

// The colours of one appearance. The members point at string literals, so a Palette can be copied
// or referenced freely without owning anything. onAccent is for marks drawn on top of an accent
// fill.
struct Palette {
  const char* background;
  const char* text;
  const char* controlFill;
  const char* controlStroke;
  const char* accent;
  const char* onAccent;
  const char* fieldFill;
  const char* separator;
};

constexpr Palette kLight{"#ececec", "#000000", "#ffffff", "#8a8a8a", "#0a64d8", "#ffffff", "#ffffff", "#c4c4c4"};
constexpr Palette kDark{"#2b2b2b", "#ffffff", "#545454", "#8c8c8c", "#0a84ff", "#ffffff", "#1c1c1c", "#4a4a4a"};

constexpr double kMargin = 16;
constexpr double kFontSize = 13;
constexpr double kCaptionFontSize = 15;
constexpr double kCaptionHeight = 28;
constexpr double kSummaryGap = 14;
constexpr double kSummaryLineHeight = 20;
constexpr double kMarkSize = 14;
constexpr double kMarkGap = 6;
constexpr const char* kDimmed = " opacity=\"0.45\"";
constexpr const char* kMask = "\xE2\x80\xA2";  // U+2022 BULLET

// A rectangle in picture coordinates: origin at the top left, y downwards.
struct Box {
  double x;
  double y;
  double width;
  double height;
  // With y 10 and height 20 the middle is 20.
  double middleY() const { return y + height / 2; }
  // The baseline that centres one line of text at fontSize in the box.
  double baseline(double fontSize = kFontSize) const { return middleY() + fontSize * 0.35; }
};

// Where a subview's frame (its superview's coordinates, y upwards) lies in
// the picture, given where its superview lies.
Box Place(const NSRect& frame, const Box& parent) {
  // Flips the y axis: in a parent at y 44 with height 100, a frame at y 10 with height 20 has its
  // top edge at 30, so it lands at 44 + 100 - 30 = 114.
  return Box{parent.x + frame.origin.x, parent.y + parent.height - NSMaxY(frame), frame.size.width, frame.size.height};
}

std::string Utf8(CFStringRef text) { return CFStringToStdString(text); }

const char* StateName(int state) { return state == NSOnState ? "on" : state == NSMixedState ? "mixed" : "off"; }

// Walks a view tree depth first and writes each control as a nested SVG group. Positions are
// handed down as boxes, each worked out from the parent's, so no view needs its place in the
// window. It keeps references to the writer and the palette, and both must outlive it.
class Painter {
 public:
  Painter(SvgWriter& svg, const Palette& palette) : svg_(svg), palette_(palette) {}

  // The caller decides about a hidden top view, because only subviews are tested here. A hidden
  // subview takes its whole subtree out of the picture.
  void view(const NSView& view, const Box& box) {
    bool drawn = control(view, box);
    for (const NSView* subview : view.subviews()) {
      if (!subview->isHidden()) {
        this->view(*subview, Place(subview->frame(), box));
      }
    }
    // Closes the group that control() opened. Doing it after the loop puts the subviews inside
    // their control's group; a plain container opened none, so nothing is closed for it.
    if (drawn) {
      svg_.endGroup();
    }
  }

 private:
  // Draws view when it is a control, inside a group left open for its
  // subviews; false for a plain container.
  bool control(const NSView& view, const Box& box) {
    const auto* control = dynamic_cast<const NSControl*>(&view);
    if (control == nullptr) {
      return false;
    }
    // The order of the casts matters: in AppKit a pop-up button is also an NSButton, so testing
    // for NSButton first would draw it as a push button or check box.
    if (const auto* popUp = dynamic_cast<const NSPopUpButton*>(control)) {
      begin("popup", *control, "");
      popUpButton(*popUp, box);
    } else if (const auto* button = dynamic_cast<const NSButton*>(control)) {
      begin(button->buttonType() == NSButtonTypeMomentaryPushIn ? "button"
            : button->buttonType() == NSButtonTypeRadio         ? "radio"
                                                                : "checkbox",
            *control, button->buttonType() == NSButtonTypeMomentaryPushIn ? "" : StateName(button->state()));
      this->button(*button, box);
    } else if (const auto* field = dynamic_cast<const NSTextField*>(control)) {
      bool secure = field->isKindOfClass(NSSecureTextField::classObject());
      begin(secure ? "secure-field" : field->isEditable() ? "field" : "label", *control, "");
      textField(*field, secure, box);
    } else if (const auto* matrix = dynamic_cast<const NSMatrix*>(control)) {
      begin("matrix", *control, "");
      this->matrix(*matrix, box);
    } else {
      begin("control", *control, "");
    }
    return true;
  }

  // Leaves the group open, to be closed by view(). The dimming is an opacity on the whole group,
  // so it also covers whatever the subviews draw in it. An empty state omits data-state, as for
  // kinds without an on or off.
  void begin(const char* kind, const NSControl& control, const char* state) {
    std::string attributes = std::string("class=\"") + kind + "\"";
    if (state[0] != '\0') {
      attributes += std::string(" data-state=\"") + state + "\"";
    }
    // A label shows its state in its colour alone, as the panels colour it.
    bool dimmed = !control.isEnabled() && std::string_view(kind) != "label";
    attributes += control.isEnabled() ? " data-enabled=\"true\"" : " data-enabled=\"false\"";
    if (dimmed) {
      attributes += kDimmed;
    }
    svg_.beginGroup(attributes);
  }

  // A check box or radio mark at the left of box, then the title.
  void mark(bool radio, int state, const std::string& title, const Box& box) {
    double x = box.x + 2;
    double y = box.middleY() - kMarkSize / 2;
    // Mixed counts as marked. A radio mark therefore looks the same for on and mixed, while a
    // check box tells them apart by tick or dash.
    bool marked = state != NSOffState;
    const char* fill = marked ? palette_.accent : palette_.controlFill;
    const char* stroke = marked ? "" : palette_.controlStroke;
    if (radio) {
      svg_.circle(x + kMarkSize / 2, box.middleY(), kMarkSize / 2, fill, stroke);
      if (marked) {
        svg_.circle(x + kMarkSize / 2, box.middleY(), 3, palette_.onAccent);
      }
    } else {
      svg_.rect(x, y, kMarkSize, kMarkSize, fill, stroke, 3);
      if (state == NSOnState) {
        // A tick inside the 14-unit square: from (3, 7.5) down to (6, 10.5), then up to (11, 4),
        // relative to the square's corner.
        svg_.path("M" + snapshot::Number(x + 3) + " " + snapshot::Number(y + 7.5) + " l3 3 l5 -6.5", palette_.onAccent,
                  2);
      } else if (state == NSMixedState) {
        // A dash from 3.5 to 10.5 at half height, which leaves 3.5 units free on either side.
        svg_.path("M" + snapshot::Number(x + 3.5) + " " + snapshot::Number(y + 7) + " h7", palette_.onAccent, 2);
      }
    }
    svg_.text(x + kMarkSize + kMarkGap, box.baseline(), title, palette_.text, kFontSize);
  }

  void button(const NSButton& button, const Box& box) {
    std::string title = Utf8(button.title());
    if (button.buttonType() == NSButtonTypeMomentaryPushIn) {
      svg_.rect(box.x, box.y, box.width, box.height, palette_.controlFill, palette_.controlStroke, 5);
      svg_.text(box.x + box.width / 2, box.baseline(), title, palette_.text, kFontSize, "middle");
      return;
    }
    mark(button.buttonType() == NSButtonTypeRadio, button.state(), title, box);
  }

  void popUpButton(const NSPopUpButton& popUp, const Box& box) {
    svg_.rect(box.x, box.y, box.width, box.height, palette_.controlFill, palette_.controlStroke, 5);
    CFStringRef title = popUp.titleOfSelectedItem();
    svg_.text(box.x + 8, box.baseline(), title != nullptr ? Utf8(title) : "", palette_.text, kFontSize);
    // The up and down chevrons of a pop-up menu.
    double x = box.x + box.width - 16;
    double y = box.middleY();
    // Each chevron is 8 wide, starting 16 from the right edge, so 8 units stay free beside it. The
    // upper one spans y - 6 to y - 2, the lower one y + 2 to y + 6.
    svg_.path("M" + snapshot::Number(x) + " " + snapshot::Number(y - 2) + " l4 -4 l4 4 M" + snapshot::Number(x) + " " +
                  snapshot::Number(y + 2) + " l4 4 l4 -4",
              palette_.text, 1.5);
  }

  void textField(const NSTextField& field, bool secure, const Box& box) {
    std::string text = Utf8(field.stringValue());
    // A label has no box and keeps its own text colour instead of the palette's. The test for
    // secure keeps a secure field that is not editable out of this branch, which would write its
    // text in clear.
    if (!field.isEditable() && !secure) {
      const NSColor* color = field.textColor();
      svg_.text(box.x, box.baseline(), text,
                snapshot::HexColor(color->redComponent(), color->greenComponent(), color->blueComponent()), kFontSize);
      return;
    }
    svg_.rect(box.x, box.y, box.width, box.height, palette_.fieldFill, palette_.controlStroke);
    if (secure) {
      std::string masked;
      // Only the number of characters goes into the picture, one bullet for each, and not the
      // stored text.
      for (size_t i = snapshot::CharacterCount(text); i > 0; --i) {
        masked += kMask;
      }
      text = std::move(masked);
    }
    svg_.text(box.x + 4, box.baseline(), text, palette_.text, kFontSize);
  }

  // The cells share the matrix's frame in equal rows and columns.
  void matrix(const NSMatrix& matrix, const Box& box) {
    CFIndex rows = matrix.numberOfRows();
    CFIndex columns = matrix.numberOfColumns();
    // Avoids dividing by zero below. The matrix still appears as an empty group, which view()
    // closes.
    if (rows == 0 || columns == 0) {
      return;
    }
    // A matrix 200 wide and 40 high with 2 columns and 2 rows gives cells of 100 by 20. Row 0 is
    // at the top, because the box's y runs downwards.
    double width = box.width / static_cast<double>(columns);
    double height = box.height / static_cast<double>(rows);
    for (CFIndex row = 0; row < rows; ++row) {
      for (CFIndex column = 0; column < columns; ++column) {
        const NSCell* cell = matrix.cellAtRow(row, column);
        std::string attributes = std::string("class=\"cell\" data-state=\"") + StateName(cell->state()) + "\"";
        attributes += cell->isEnabled() ? " data-enabled=\"true\"" : std::string(" data-enabled=\"false\"") + kDimmed;
        // Cells are not subviews, so the walk in view() does not reach them; each gets its group
        // opened and closed here.
        svg_.beginGroup(attributes);
        mark(
            true, cell->state(), Utf8(cell->title()),
            Box{box.x + width * static_cast<double>(column), box.y + height * static_cast<double>(row), width, height});
        svg_.endGroup();
      }
    }
  }

  SvgWriter& svg_;
  const Palette& palette_;
};

// The picture's size for the view: its frame, or its subviews' extent when
// the frame has no area.
NSSize ViewSize(const NSView* view) {
  if (view == nullptr) {
    return NSSize{};
  }
  NSSize size = view->frame().size;
  if (size.width > 0 && size.height > 0) {
    return size;
  }
  // Measures from the origin to the farthest right and top edges, hidden subviews included: right
  // edges at 120 and 300 give a width of 300. A dimension that was already positive can only grow.
  for (const NSView* subview : view->subviews()) {
    size.width = std::max(size.width, NSMaxX(subview->frame()));
    size.height = std::max(size.height, NSMaxY(subview->frame()));
  }
  return size;
}

}  // namespace

SnapshotAppearance SnapshotAppearanceFromDefaults() {
  return NSInterfaceStyleIsDark() ? SnapshotAppearance::kDark : SnapshotAppearance::kLight;
}

// The array under orderKey decides which lines appear and in what order; without an array there
// the result is empty. An entry is skipped unless both it and the value it names are strings, and
// a title listed twice gives two lines.
std::vector<SnapshotSummaryLine> SnapshotSummaryFromDictionary(CFDictionaryRef summary, CFStringRef orderKey) {
  std::vector<SnapshotSummaryLine> lines;
  CFTypeRef order = CFDictionaryGetValue(summary, orderKey);
  if (CFGetTypeID(order) != CFArrayGetTypeID()) {
    return lines;
  }
  for (CFTypeRef title : static_cast<CFArrayRef>(order)->values()) {
    CFTypeRef value = CFGetTypeID(title) == CFStringGetTypeID() ? CFDictionaryGetValue(summary, title) : nullptr;
    if (CFGetTypeID(value) == CFStringGetTypeID()) {
      lines.push_back({Utf8(static_cast<CFStringRef>(title)), Utf8(static_cast<CFStringRef>(value))});
    }
  }
  return lines;
}

std::string ViewSnapshotSVG(const NSView* view, const ViewSnapshotOptions& options) {
  // An appearance set in the options wins over the user's default.
  const Palette& palette =
      options.appearance.value_or(SnapshotAppearanceFromDefaults()) == SnapshotAppearance::kDark ? kDark : kLight;
  NSSize size = ViewSize(view);
  double captionHeight = options.caption.empty() ? 0 : kCaptionHeight;
  // A long caption or summary line can make the picture wider than the view. The widths are
  // estimates, so summary lines get one font size of extra room.
  double contentWidth = std::max(size.width, snapshot::EstimatedTextWidth(options.caption, kCaptionFontSize));
  for (const SnapshotSummaryLine& line : options.summary) {
    contentWidth =
        std::max(contentWidth, snapshot::EstimatedTextWidth(line.title + ": " + line.value, kFontSize) + kFontSize);
  }
  double summaryHeight =
      options.summary.empty() ? 0 : kSummaryGap + kSummaryLineHeight * static_cast<double>(options.summary.size());
  double width = std::ceil(contentWidth + 2 * kMargin);
  // A view 100 high with two summary lines and no caption gives 16 + 0 + 100 + (14 + 40) + 16 =
  // 186.
  double height = std::ceil(kMargin + captionHeight + size.height + summaryHeight + kMargin);

  SvgWriter svg;
  // SVG paints in document order, so the background has to come first.
  svg.rect(0, 0, width, height, palette.background);
  if (!options.caption.empty()) {
    svg.text(kMargin, kMargin + kCaptionFontSize, options.caption, palette.text, kCaptionFontSize, "start", "bold");
  }
  // Only the view's size is used; its own frame origin does not shift the picture. A hidden view
  // leaves its area blank but still takes up the space.
  Box viewBox{kMargin, kMargin + captionHeight, size.width, size.height};
  if (view != nullptr && !view->isHidden()) {
    Painter(svg, palette).view(*view, viewBox);
  }
  if (!options.summary.empty()) {
    // The separator runs through the middle of the gap. For a view ending at y 116 it lies at 123,
    // and the first two baselines follow at 139 and 159.
    double y = viewBox.y + viewBox.height + kSummaryGap / 2;
    svg.line(kMargin, y, width - kMargin, y, palette.separator);
    for (const SnapshotSummaryLine& line : options.summary) {
      y += kSummaryLineHeight;
      svg.titledText(kMargin, y - 4, line.title, line.value, palette.text, kFontSize);
    }
  }
  return svg.document(width, height);
}

// Writes a temporary file beside path and renames it into place, so a reader of path finds either
// the old content or the whole new document. On failure it returns false and describes the reason
// in error, which may be null.
bool ViewSnapshotWrite(const NSView* view, const ViewSnapshotOptions& options, const std::string& path,
                       std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error != nullptr) {
      *error = what + ": " + std::strerror(errno);
    }
    return false;
  };
  std::string document = ViewSnapshotSVG(view, options);
  std::string temporary = path + ".XXXXXX";
  // Replaces the X's in temporary itself, so from here on the string holds the real file name. The
  // file is created readable and writable by its owner only, and the rename keeps that mode.
  int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) {
    return fail("cannot create a file beside " + path);
  }
  // Once fdopen succeeds the stream owns the descriptor and fclose closes it; only when it fails
  // is the descriptor closed by hand.
  FILE* file = fdopen(descriptor, "w");
  if (file == nullptr) {
    close(descriptor);
    unlink(temporary.c_str());
    return fail("cannot write " + temporary);
  }
  bool written = fwrite(document.data(), 1, document.size(), file) == document.size();
  // Buffered data may reach the disk only in fclose, so its result counts too. It stands first in
  // the expression so that the file is closed even after a short write.
  written = (fclose(file) == 0) && written;
  if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
    // unlink may overwrite errno, which fail() reads for its message.
    int reason = errno;
    unlink(temporary.c_str());
    errno = reason;
    return fail("cannot write " + path);
  }
  return true;
}
