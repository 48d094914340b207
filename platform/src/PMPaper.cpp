// Papers: a size in points with its margins, an identifier and a display
// name.
#include <cmath>

#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPaper.h"

using qx::pm::As;
using qx::pm::Paper;

namespace {

bool IsLength(double value) { return std::isfinite(value) && value >= 0; }

bool operator==(const PMPaperMargins& a, const PMPaperMargins& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

bool qx::pm::IsValidPaper(double width, double height, const PMPaperMargins& margins) {
  return IsLength(width) && IsLength(height) && IsLength(margins.top) && IsLength(margins.left) &&
         IsLength(margins.bottom) && IsLength(margins.right) && margins.left + margins.right < width &&
         margins.top + margins.bottom < height;
}

Paper::Paper(CFStringRef paperID, CFStringRef name, double width, double height, const PMPaperMargins& margins)
    : paperID_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(paperID))),
      name_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(name))),
      width_(width),
      height_(height),
      margins_(margins) {}

bool Paper::isEqual(const CFObject& other) const {
  const auto& paper = static_cast<const Paper&>(other);
  return CFEqual(paperID(), paper.paperID()) && CFEqual(name(), paper.name()) && width_ == paper.width_ &&
         height_ == paper.height_ && margins_ == paper.margins_;
}

CFHashCode Paper::hash() const { return CFHash(paperID()); }

CFRef<CFStringRef> Paper::description() const {
  return CFRef<CFStringRef>::adopt(
      CFStringCreateWithFormat(CFSTR("<PMPaper %@ \"%@\" %gx%g>"), paperID(), name(), width_, height_));
}

OSStatus PMPaperCreateCustom(PMPrinter printer, CFStringRef paperID, CFStringRef name, double width, double height,
                             const PMPaperMargins* margins, PMPaper* paper) {
  const auto* owner = As<qx::pm::Printer>(printer);
  if (owner == nullptr || CFGetTypeID(paperID) != CFStringGetTypeID() || CFGetTypeID(name) != CFStringGetTypeID() ||
      margins == nullptr || paper == nullptr) {
    return kPMInvalidParameter;
  }
  if (!qx::pm::IsValidPaper(width, height, *margins)) {
    return kPMValueOutOfRange;
  }
  auto* made = new Paper(paperID, name, width, height, *margins);
  CFArrayAppendValue(owner->papers(), made);
  *paper = made;
  return noErr;
}

OSStatus PMPaperGetID(PMPaper paper, CFStringRef* paperID) {
  return qx::pm::Read<Paper>(paper, paperID, &Paper::paperID);
}

OSStatus PMPaperGetWidth(PMPaper paper, double* width) { return qx::pm::Read<Paper>(paper, width, &Paper::width); }

OSStatus PMPaperGetHeight(PMPaper paper, double* height) { return qx::pm::Read<Paper>(paper, height, &Paper::height); }

OSStatus PMPaperGetMargins(PMPaper paper, PMPaperMargins* margins) {
  return qx::pm::Read<Paper>(paper, margins, &Paper::margins);
}

OSStatus PMPaperCreateLocalizedName(PMPaper paper, PMPrinter printer, CFStringRef* name) {
  if (As<qx::pm::Printer>(printer) == nullptr) {
    return kPMInvalidParameter;
  }
  return qx::pm::Read<Paper>(paper, name, [](const Paper& object) { return CFStringCreateCopy(object.name()); });
}
