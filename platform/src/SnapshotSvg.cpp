/*
 * Builds an SVG picture as text: the drawing calls append elements to one string, and document()
 * wraps that string in the XML header and root element. Later elements paint over earlier ones, so
 * call order is drawing order. Coordinates go through Number and displayed text through
 * XmlEscaped, while colors, path data, anchors, weights and group attributes are inserted as given
 * and must already be valid attribute text. The size is needed just at the end, so a caller can
 * draw first and measure afterwards.
 */
#include "SnapshotSvg.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace snapshot {

namespace {

constexpr UChar32 kReplacement = 0xFFFD;
// The names use single quotes because document() puts the list inside a double-quoted attribute.
constexpr const char* kFontFamily = "'DejaVu Sans', 'Noto Sans CJK JP', 'IPAGothic', sans-serif";

bool XmlCanHold(UChar32 c) { return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF); }

// Calls visit with each code point of text, invalid sequences as U+FFFD.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  // ICU's macros index with int32_t, so text must be shorter than 2^31 bytes.
  int32_t length = static_cast<int32_t>(text.size());
  // The loop has no step of its own: U8_NEXT moves i past at least one byte, even on bad input.
  // The bytes 'a', 0xFF, 'b' give three visits, the middle one U+FFFD.
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, i, length, c);
    visit(c < 0 ? kReplacement : c);
  }
}

void AppendUtf8(std::string& out, UChar32 c) {
  // U8_MAX_LENGTH bytes hold any code point; the unsafe macro does not check for room itself.
  char buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  // c is a scalar value: U8_NEXT turns surrogates and bad bytes into U+FFFD.
  U8_APPEND_UNSAFE(reinterpret_cast<uint8_t*>(buffer), length, c);
  out.append(buffer, static_cast<size_t>(length));
}

}  // namespace

// Escaping is a single pass over the input, so existing entities are escaped again: "&lt;" becomes
// "&amp;lt;". Escape a text once.
std::string XmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCharacter(text, [&](UChar32 c) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        AppendUtf8(out, XmlCanHold(c) ? c : kReplacement);
    }
  });
  return out;
}

// A Latin letter followed by a Han character at size 10 gives (0.6 + 1.0) * 10 = 16. Combining
// marks count as 0.6 em too, although they take no room of their own.
double EstimatedTextWidth(std::string_view text, double fontSize) {
  double ems = 0;
  ForEachCharacter(text, [&](UChar32 c) {
    int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
    ems += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 1.0 : 0.6;
  });
  return ems * fontSize;
}

// A letter with a separate combining mark counts as two, and an invalid sequence counts through
// its replacement character.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  ForEachCharacter(text, [&](UChar32) { ++count; });
  return count;
}

// NaN and the infinities become "0", since SVG has no notation for them.
std::string Number(double value) {
  if (!std::isfinite(value)) {
    return "0";
  }
  // Hundredths are finer than any screen shows and keep the text short.
  double rounded = std::round(value * 100) / 100;
  char buffer[32];
  // A value such as -0.001 rounds to negative zero, which would print as "-0"; the test replaces
  // it with plain zero. to_chars ignores the locale, so the decimal separator stays a point as SVG
  // requires.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

std::string HexColor(double red, double green, double blue) {
  auto channel = [](double component) {
    // Non-finite components become 0 before the clamp, because clamp lets NaN through and lround
    // has no defined result for it. Out-of-range values are then limited: 1.2 gives ff, and 0.5
    // gives 127.5, rounded to 128, or 80.
    return static_cast<int>(std::lround(std::clamp(std::isfinite(component) ? component : 0.0, 0.0, 1.0) * 255));
  };
  // Seven characters and the terminating NUL fill this buffer exactly.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", channel(red), channel(green), channel(blue));
  return buffer;
}

// An empty fill is written as "none", because SVG paints a shape without a fill attribute black.
// An empty stroke can be left out, as SVG draws none by default.
void SvgWriter::rect(double x, double y, double width, double height, std::string_view fill, std::string_view stroke,
                     double radius) {
  body_ += "<rect x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) + "\" height=\"" +
           Number(height) + "\"";
  // SVG takes ry from rx when ry is absent, so this one attribute rounds both axes.
  if (radius > 0) {
    body_ += " rx=\"" + Number(radius) + "\"";
  }
  body_ += " fill=\"" + std::string(fill.empty() ? "none" : fill) + "\"";
  if (!stroke.empty()) {
    body_ += " stroke=\"" + std::string(stroke) + "\"";
  }
  body_ += "/>\n";
}

void SvgWriter::circle(double cx, double cy, double r, std::string_view fill, std::string_view stroke) {
  body_ += "<circle cx=\"" + Number(cx) + "\" cy=\"" + Number(cy) + "\" r=\"" + Number(r) + "\" fill=\"" +
           std::string(fill.empty() ? "none" : fill) + "\"";
  if (!stroke.empty()) {
    body_ += " stroke=\"" + std::string(stroke) + "\"";
  }
  body_ += "/>\n";
}

// The fill is fixed to none, so that an open curve is not filled in as if it were closed.
void SvgWriter::path(std::string_view d, std::string_view stroke, double strokeWidth) {
  body_ += "<path d=\"" + std::string(d) + "\" fill=\"none\" stroke=\"" + std::string(stroke) + "\" stroke-width=\"" +
           Number(strokeWidth) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

void SvgWriter::line(double x1, double y1, double x2, double y2, std::string_view stroke) {
  body_ += "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
           "\" stroke=\"" + std::string(stroke) + "\"/>\n";
}

// The anchor decides which part of the text lies at x: its start, middle or end.
void SvgWriter::text(double x, double y, std::string_view text, std::string_view fill, double fontSize,
                     std::string_view anchor, std::string_view weight) {
  body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" fill=\"" + std::string(fill) + "\" font-size=\"" +
           Number(fontSize) + "\" text-anchor=\"" + std::string(anchor) + "\"";
  if (weight != "normal") {
    body_ += " font-weight=\"" + std::string(weight) + "\"";
  }
  // Without xml:space, SVG would strip leading and trailing spaces and collapse runs of them.
  body_ += " xml:space=\"preserve\">" + XmlEscaped(text) + "</text>\n";
}

// Title and value share one text element, so the renderer places the value after the title's real
// width and no estimate is needed. "Paper" and "A4" show as "Paper: A4", with the colon in bold.
void SvgWriter::titledText(double x, double y, std::string_view title, std::string_view value, std::string_view fill,
                           double fontSize) {
  body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" fill=\"" + std::string(fill) + "\" font-size=\"" +
           Number(fontSize) + "\" xml:space=\"preserve\"><tspan font-weight=\"bold\">" + XmlEscaped(title) +
           ":</tspan> " + XmlEscaped(value) + "</text>\n";
}

// Each group needs its endGroup before document() is called, or the XML is not well formed.
void SvgWriter::beginGroup(std::string_view attributes) { body_ += "<g " + std::string(attributes) + ">\n"; }

void SvgWriter::endGroup() { body_ += "</g>\n"; }

// The view box repeats the width and height, so one drawing unit is one unit of the picture's
// size. The font family on the root is inherited by all text. The body is left unchanged, so
// further drawing and another call are possible.
std::string SvgWriter::document(double width, double height) const {
  std::string w = Number(width);
  std::string h = Number(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
         "width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" + kFontFamily + "\">\n" +
         body_ + "</svg>\n";
}

}  // namespace snapshot
