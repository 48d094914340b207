// The text form of rectangles that nib descriptions carry.
#include <charconv>
#include <cmath>

#include "platform/AppKit/NSGeometry.h"

namespace {

// to_chars writes the shortest text that reads back as the same value, and ignores the locale, so
// the decimal sign is always a point: 0.5 gives "0.5".
std::string Number(CGFloat value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : "0";
}

// Reads the text rectangles are written in, piece by piece.
class RectReader {
 public:
  explicit RectReader(std::string_view text) : text_(text) {}

  // Blanks are skipped even when the character does not match, but the character that failed to
  // match stays unread.
  bool literal(char c) {
    skipBlanks();
    if (text_.empty() || text_.front() != c) {
      return false;
    }
    text_.remove_prefix(1);
    return true;
  }

  std::optional<CGFloat> number() {
    skipBlanks();
    CGFloat value = 0;
    auto [end, error] = std::from_chars(text_.data(), text_.data() + text_.size(), value);
    // from_chars also accepts "inf" and "nan", which are no use as coordinates, hence the second
    // test.
    if (error != std::errc() || !std::isfinite(value)) {
      return std::nullopt;
    }
    // Consumes only the characters of the number: in "12, 5" it leaves ", 5" for the next piece.
    text_.remove_prefix(static_cast<size_t>(end - text_.data()));
    return value;
  }

  // "{a, b}"
  std::optional<std::pair<CGFloat, CGFloat>> pair() {
    if (!literal('{')) {
      return std::nullopt;
    }
    std::optional<CGFloat> first = number();
    if (!first || !literal(',')) {
      return std::nullopt;
    }
    std::optional<CGFloat> second = number();
    if (!second || !literal('}')) {
      return std::nullopt;
    }
    // On failure the pieces already read stay consumed, so a caller must give up instead of trying
    // another form.
    return std::pair{*first, *second};
  }

  bool atEnd() {
    skipBlanks();
    return text_.empty();
  }

 private:
  // Only spaces and tabs count as blanks; a line break makes the text invalid.
  void skipBlanks() {
    while (!text_.empty() && (text_.front() == ' ' || text_.front() == '\t')) {
      text_.remove_prefix(1);
    }
  }

  std::string_view text_;
};

}  // namespace

// An origin of 10, 20 and a size of 300, 40 give "{{10, 20}, {300, 40}}", which NSRectFromString
// reads back.
std::string NSStringFromRect(const NSRect& rect) {
  return "{{" + Number(rect.origin.x) + ", " + Number(rect.origin.y) + "}, {" + Number(rect.size.width) + ", " +
         Number(rect.size.height) + "}}";
}

std::optional<NSRect> NSRectFromString(std::string_view text) {
  RectReader reader(text);
  if (!reader.literal('{')) {
    return std::nullopt;
  }
  std::optional<std::pair<CGFloat, CGFloat>> origin = reader.pair();
  if (!origin || !reader.literal(',')) {
    return std::nullopt;
  }
  std::optional<std::pair<CGFloat, CGFloat>> size = reader.pair();
  // Text after the closing brace and negative sizes are rejected; a zero size and a negative
  // origin are allowed.
  if (!size || !reader.literal('}') || !reader.atEnd() || size->first < 0 || size->second < 0) {
    return std::nullopt;
  }
  return NSMakeRect(origin->first, origin->second, size->first, size->second);
}
