// View frames: the text form nibs carry them in, and frames kept through the
// view tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AppKitTestSupport.h"
#include "platform/AppKit.h"

namespace {

using platformtest::make;

// An empty expected value means the text must be refused, which keeps bad text apart from a
// genuine zero rectangle.
struct RectTextCase {
  const char* name;
  const char* text;
  std::optional<NSRect> expected;
};

void PrintTo(const RectTextCase& c, std::ostream* os) { *os << c.name; }

class RectFromString : public testing::TestWithParam<RectTextCase> {};

TEST_P(RectFromString, ReadsOnlyTheRectForm) { EXPECT_EQ(NSRectFromString(GetParam().text), GetParam().expected); }

// Blanks after commas and outside the outer braces are optional, and exponents are read, so -1e1
// gives -10. The origin may be negative and a size may be zero, but a negative size is refused.
const RectTextCase kRectTexts[] = {
    {"Written", "{{20, 8.5}, {120, 22}}", NSMakeRect(20, 8.5, 120, 22)},
    {"WithoutBlanks", "{{0,0},{420,160}}", NSMakeRect(0, 0, 420, 160)},
    {"WithOuterBlanks", "  {{1, 2}, {3, 4}}\t", NSMakeRect(1, 2, 3, 4)},
    {"NegativeOrigin", "{{-5, -1e1}, {0, 0}}", NSMakeRect(-5, -10, 0, 0)},
    {"Empty", "", std::nullopt},
    {"PlainNumbers", "0 0 10 10", std::nullopt},
    {"MissingNumber", "{{1, 2}, {3}}", std::nullopt},
    {"TrailingText", "{{1, 2}, {3, 4}} x", std::nullopt},
    {"NegativeWidth", "{{1, 2}, {-3, 4}}", std::nullopt},
    {"NegativeHeight", "{{1, 2}, {3, -4}}", std::nullopt},
    {"NotFinite", "{{inf, 2}, {3, 4}}", std::nullopt},
    {"NotANumber", "{{nan, 2}, {3, 4}}", std::nullopt},
    {"LeadingPlus", "{{+1, 2}, {3, 4}}", std::nullopt},
};

// The case names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectFromString, testing::ValuesIn(kRectTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectString, ReadsBackWhatItWrites) {
  // 0.1 has no exact binary form, so the text needs enough digits to read back as the same double.
  for (NSRect rect : {NSMakeRect(20, 8.5, 120, 22), NSMakeRect(-3, 0.1, 0, 1e6), NSZeroRect}) {
    std::string text = NSStringFromRect(rect);
    EXPECT_EQ(NSRectFromString(text), rect) << text;
  }
  EXPECT_EQ(NSStringFromRect(NSMakeRect(20, 8.5, 120, 22)), "{{20, 8.5}, {120, 22}}");
}

TEST(ViewFrame, IsKeptThroughTheTree) {
  CFRef<NSView*> panel = make<NSView>();
  CFRef<NSView*> other = make<NSView>();
  CFRef<NSButton*> box = make<NSButton>();
  EXPECT_EQ(box->frame(), NSZeroRect);
  panel->setFrame(NSMakeRect(0, 0, 420, 160));
  box->setFrame(NSMakeRect(20, 118, 200, 18));
  panel->addSubview(box.get());
  EXPECT_EQ(panel->subviews().at(0)->frame(), NSMakeRect(20, 118, 200, 18));
  // The box still sits in panel here. Moving it keeps the frame numbers as they are, without
  // converting them for the new parent.
  other->addSubview(box.get());
  EXPECT_EQ(box->frame(), NSMakeRect(20, 118, 200, 18));
  EXPECT_EQ(box->bounds(), NSMakeRect(0, 0, 200, 18));
  // The far edges are origin plus size: 20 + 200 = 220 and 118 + 18 = 136.
  EXPECT_EQ(NSMaxX(box->frame()), 220);
  EXPECT_EQ(NSMaxY(box->frame()), 136);
}

}  // namespace
