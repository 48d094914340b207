// Views: the tree a panel's controls live in.
#pragma once

#include <string_view>
#include <vector>

#include "platform/AppKit/NSGeometry.h"
#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// A view holds its subviews (retained, in the order added) and knows its
// superview (not retained). A hidden view, and everything inside it, is not
// on screen and takes no user input. Its frame places it in its superview
// (NSGeometry.h); a new view's frame is NSZeroRect, and moving a view to
// another superview keeps its frame.
class QX_PLATFORM_API NSView : public NSObject {
 public:
  NSView();
  ~NSView() override;

  // The registered class "NSView".
  static const NSClass* classObject();

  void setHidden(bool hidden);
  bool isHidden() const { return hidden_; }
  // True when this view or one of its superviews is hidden.
  bool isHiddenOrHasHiddenAncestor() const;

  // Retains view and appends it, taking it out of its previous superview.
  // Refused for null, the view itself and any of its superviews (that would
  // make a cycle).
  void addSubview(NSView* view);
  void removeFromSuperview();
  std::vector<NSView*> subviews() const;
  NSView* superview() const { return superview_; }

  const NSRect& frame() const { return frame_; }
  void setFrame(const NSRect& frame) { frame_ = frame; }
  // The view's own coordinates: its size at origin 0, 0.
  NSRect bounds() const { return NSRect{{}, frame_.size}; }

  // The user-interface item identifier by which a host finds the view (a
  // panel's control by its row key); null until set.
  CFStringRef identifier() const { return identifier_.get(); }
  void setIdentifier(CFStringRef identifier);

  // Nib attributes: "hidden" (boolean), "frame" (a string in the form of
  // NSStringFromRect), "identifier" (string). Children: views become subviews.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;
  bool addNibChild(NSObject* child) override;

 private:
  bool isSelfOrSuperview(const NSView* view) const;

  NSView* superview_ = nullptr;
  std::vector<CFRef<NSView*>> subviews_;
  CFRef<CFStringRef> identifier_;
  bool hidden_ = false;
  NSRect frame_;
};
