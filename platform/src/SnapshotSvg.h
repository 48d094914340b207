// Writing SVG for view snapshots: escaped text, numbers and the few shapes
// the controls are drawn with.
#pragma once

#include <string>
#include <string_view>

// Internal to the library: nothing here is exported.
namespace snapshot __attribute__((visibility("hidden"))) {

  // text as XML character data or attribute value: the five special
  // characters as entities; invalid UTF-8 and characters XML 1.0 cannot hold
  // (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF)
  // as U+FFFD.
  std::string XmlEscaped(std::string_view text);

  // The width text takes at fontSize, counting East Asian wide and
  // full-width characters as one em and the others as 0.6 em: enough to size
  // the picture without font metrics.
  double EstimatedTextWidth(std::string_view text, double fontSize);

  // The number of characters (code points) of UTF-8 text.
  size_t CharacterCount(std::string_view text);

  // A number in its shortest form ("12", "8.5").
  std::string Number(double value);

  // "#rrggbb" for components from 0 to 1.
  std::string HexColor(double red, double green, double blue);

  // Appends elements to an SVG document under construction.
  class SvgWriter {
   public:
    void rect(double x, double y, double width, double height, std::string_view fill, std::string_view stroke = "",
              double radius = 0);
    void circle(double cx, double cy, double r, std::string_view fill, std::string_view stroke = "");
    void path(std::string_view d, std::string_view stroke, double strokeWidth);
    void line(double x1, double y1, double x2, double y2, std::string_view stroke);
    // Text whose baseline starts at x, y; anchor "start", "middle" or "end".
    void text(double x, double y, std::string_view text, std::string_view fill, double fontSize,
              std::string_view anchor = "start", std::string_view weight = "normal");
    // "title: value" on one baseline, the title in bold.
    void titledText(double x, double y, std::string_view title, std::string_view value, std::string_view fill,
                    double fontSize);
    // A group with the given attributes (already escaped), closed by endGroup.
    void beginGroup(std::string_view attributes);
    void endGroup();

    // The document of that size around what was written.
    std::string document(double width, double height) const;

   private:
    std::string body_;
  };

}  // namespace )
