// Colours, as far as labels use them: a few named colours that compare by
// value.
#pragma once

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// An immutable colour of red, green, blue and alpha components from 0 to 1.
// Two colours are equal (CFEqual, ==) when their components are.
class QX_PLATFORM_API NSColor final : public NSObject {
 public:
  NSColor(double red, double green, double blue, double alpha);
  NSColor() : NSColor(0.0, 0.0, 0.0, 1.0) {}  // opaque black

  // The registered class "NSColor".
  static const NSClass* classObject();

  // The shared named colours; they live as long as the process.
  static const NSColor* whiteColor();
  static const NSColor* blackColor();
  static const NSColor* grayColor();  // half way between black and white

  double redComponent() const { return red_; }
  double greenComponent() const { return green_; }
  double blueComponent() const { return blue_; }
  double alphaComponent() const { return alpha_; }

  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  // "NSColor(r g b a)".
  CFRef<CFStringRef> description() const override;

 private:
  double red_;
  double green_;
  double blue_;
  double alpha_;
};

QX_PLATFORM_API bool operator==(const NSColor& a, const NSColor& b);
