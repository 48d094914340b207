/*
 * Maintains the tree of views. A parent holds counted references to its subviews in order, and
 * each subview points back through superview_ without keeping the parent alive; addSubview and
 * removeFromSuperview change both ends together. Walking up superview_ tells whether a view is
 * hidden through an ancestor and whether an insertion would close a loop. Nib loading sets
 * attributes and adds children through the same methods.
 */
#include <algorithm>

#include "AppKitSupport.h"
#include "platform/AppKit/NSView.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSView::classObject();
}  // namespace

const NSClass* NSView::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSView>(
      "NSView", NSClassFromString("NSObject"),
      {"setHidden:", "isHidden", "isHiddenOrHasHiddenAncestor", "addSubview:", "removeFromSuperview", "subviews",
       "superview", "frame", "setFrame:", "bounds", "identifier", "setIdentifier:"});
  return cls;
}

NSView::NSView() { setClass(classObject()); }

NSView::~NSView() {
  // Subviews held elsewhere survive their parent, so their back pointers must not keep its
  // address.
  for (const CFRef<NSView*>& subview : subviews_) {
    subview->superview_ = nullptr;
  }
}

void NSView::setHidden(bool hidden) { hidden_ = hidden; }

void NSView::setIdentifier(CFStringRef identifier) {
  // A copy is stored, so later changes to the caller's string do not reach the view; null removes
  // the identifier.
  identifier_ = identifier != nullptr ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(identifier)) : nullptr;
}

bool NSView::isHiddenOrHasHiddenAncestor() const {
  // The walk starts at the view itself and reads the flags afresh, so showing an ancestor needs no
  // update below it.
  for (const NSView* view = this; view != nullptr; view = view->superview_) {
    if (view->hidden_) {
      return true;
    }
  }
  return false;
}

bool NSView::isSelfOrSuperview(const NSView* view) const {
  for (const NSView* ancestor = this; ancestor != nullptr; ancestor = ancestor->superview_) {
    if (ancestor == view) {
      return true;
    }
  }
  return false;
}

void NSView::addSubview(NSView* view) {
  // If A contains B, adding A to B would close a loop, and the walks up superview_ would not end.
  if (view == nullptr || isSelfOrSuperview(view)) {
    return;
  }
  // The old parent may hold the last reference, so one is taken before the view is removed from
  // it.
  CFRef<NSView*> kept = CFRef<NSView*>::retain(view);
  // This also covers a view already in this parent: adding A to [A, B, C] gives [B, C, A].
  view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(std::move(kept));
}

void NSView::removeFromSuperview() {
  NSView* parent = superview_;
  if (parent == nullptr) {
    return;
  }
  superview_ = nullptr;
  auto found = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                            [this](const CFRef<NSView*>& subview) { return subview.get() == this; });
  if (found != parent->subviews_.end()) {
    // Erasing may release the last reference to this view: nothing of it is
    // touched afterwards.
    parent->subviews_.erase(found);
  }
}

// The result is a snapshot of borrowed pointers: the tree may change while it is walked, but it
// does not keep the views alive.
std::vector<NSView*> NSView::subviews() const {
  std::vector<NSView*> views;
  views.reserve(subviews_.size());
  for (const CFRef<NSView*>& subview : subviews_) {
    views.push_back(subview.get());
  }
  return views;
}

namespace {
bool setNibFrame(NSView& view, CFTypeRef value) {
  CFStringRef text = appkit::nibString(value);
  std::optional<NSRect> frame = text != nullptr ? NSRectFromString(CFStringToStdString(text)) : std::nullopt;
  // Text that does not parse as a rectangle leaves the frame unchanged and is reported as not
  // taken.
  if (frame) {
    view.setFrame(*frame);
  }
  return frame.has_value();
}
}  // namespace

bool NSView::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSView> kAttributes[] = {
      {"hidden", appkit::setNibFlag<NSView, &NSView::setHidden>},
      {"frame", setNibFrame},
      {"identifier", appkit::setNibString<NSView, &NSView::setIdentifier>},
  };
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSObject::setNibAttribute(key, value);
}

bool NSView::addNibChild(NSObject* child) {
  // The loop test is repeated here because addSubview refuses without a result. A view with
  // another parent is accepted and moved.
  if (auto* view = dynamic_cast<NSView*>(child); view != nullptr && !isSelfOrSuperview(view)) {
    addSubview(view);
    return true;
  }
  return NSObject::addNibChild(child);
}
