// Geometry of views: points, sizes and rectangles in points (1/72 inch).
// As in the toolkit, a view's frame is in its superview's coordinates, with
// the origin at the bottom left and y growing upwards.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/CoreFoundation.h"

using CGFloat = double;

struct NSPoint {
  CGFloat x = 0;
  CGFloat y = 0;
  friend bool operator==(const NSPoint&, const NSPoint&) = default;
};

struct NSSize {
  CGFloat width = 0;
  CGFloat height = 0;
  friend bool operator==(const NSSize&, const NSSize&) = default;
};

struct NSRect {
  NSPoint origin;
  NSSize size;
  friend bool operator==(const NSRect&, const NSRect&) = default;
};

inline constexpr NSRect NSZeroRect{};

constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return NSRect{{x, y}, {width, height}};
}
constexpr CGFloat NSMaxX(const NSRect& rect) { return rect.origin.x + rect.size.width; }
constexpr CGFloat NSMaxY(const NSRect& rect) { return rect.origin.y + rect.size.height; }

// "{{x, y}, {width, height}}", numbers in their shortest form ("{{20, 8.5},
// {120, 22}}").
QX_PLATFORM_API std::string NSStringFromRect(const NSRect& rect);
// The rectangle NSStringFromRect writes, blanks around the numbers aside;
// nothing for any other text, for numbers that are not finite and for a
// negative width or height.
QX_PLATFORM_API std::optional<NSRect> NSRectFromString(std::string_view text);
