// Snapshots of view trees: the SVG shows the controls' texts and states in
// the chosen appearance, hides what must not show, stays well-formed XML
// whatever the texts hold, and renders with rsvg-convert to a picture of
// its size.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AppKitTestSupport.h"
#include "platform/AppKit.h"
#include "platform/AppKit/ViewSnapshot.h"
#include "platform/Foundation.h"
#include "qxtest/Picture.h"
#include "qxtest/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using platformtest::make;
using platformtest::Str;
using qxtest::Brightness;
using qxtest::Picture;
using qxtest::PixelsUnlike;
using qxtest::ReadPNG;

constexpr const char* kMaskedKey = "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2";  // four U+2022

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The returned pointer is borrowed. The local reference ends with this function, and from then on
// the parent's hold on its subview keeps the view alive, so use the pointer only while the view
// stays in the parent.
template <class T>
T* Add(NSView* parent, NSRect frame) {
  CFRef<T*> view = make<T>();
  view->setFrame(frame);
  parent->addSubview(view.get());
  return view.get();
}

// A panel as the dialog shows it: job accounting on, a user name that XML
// must escape, a masked key, a pop-up, a radio group, a disabled check box,
// a gray label and a hidden field.
class SnapshotPanel : public testing::Test {
 protected:
  void SetUp() override {
    panel_ = make<NSView>();
    panel_->setFrame(NSMakeRect(0, 0, 440, 220));
    account_ = Add<NSButton>(panel_.get(), NSMakeRect(20, 186, 220, 18));
    account_->setTitle(CFSTR("Job Accounting"));
    account_->setState(NSOnState);
    label_ = Add<NSTextField>(panel_.get(), NSMakeRect(20, 150, 100, 17));
    label_->setEditable(false);
    label_->setStringValue(CFSTR("User Name:"));
    label_->setTextColor(NSColor::grayColor());
    NSTextField* user = Add<NSTextField>(panel_.get(), NSMakeRect(130, 146, 200, 22));
    user->setStringValue(Str("<&\">").get());
    NSSecureTextField* key = Add<NSSecureTextField>(panel_.get(), NSMakeRect(130, 116, 80, 22));
    // A test searches the whole SVG for these four digits, so no coordinate, title or summary
    // value may happen to contain them in a row.
    key->setStringValue(CFSTR("1234"));
    NSPopUpButton* modes = Add<NSPopUpButton>(panel_.get(), NSMakeRect(130, 80, 200, 26));
    modes->addItemWithTitle(CFSTR("Print"));
    modes->addItemWithTitle(CFSTR("Secure Print"));
    modes->selectItemAtIndex(1);
    NSMatrix* duplicates = Add<NSMatrix>(panel_.get(), NSMakeRect(130, 40, 200, 18));
    duplicates->renewRows(1, 2);
    duplicates->cellAtRow(0, 0)->setTitle(CFSTR("Save"));
    duplicates->cellAtRow(0, 1)->setTitle(CFSTR("Delete"));
    duplicates->cellAtRow(0, 1)->setEnabled(false);
    duplicates->selectCellAtRow(0, 0);
    NSButton* keep = Add<NSButton>(panel_.get(), NSMakeRect(20, 10, 240, 18));
    keep->setTitle(CFSTR("Keep Duplicate Held Jobs"));
    keep->setEnabled(false);
    NSTextField* hidden = Add<NSTextField>(panel_.get(), NSMakeRect(20, 60, 90, 22));
    hidden->setStringValue(CFSTR("HIDDEN TEXT"));
    hidden->setHidden(true);
    // Set here so that the drawing doesn't depend on the user defaults; a test that wants them
    // resets it.
    options_.appearance = SnapshotAppearance::kLight;
    options_.caption = "Job Accounting";
    options_.summary = {{"Job Accounting", "On"}, {"User Name", "<&\">"}};
  }

  std::string Svg() const { return ViewSnapshotSVG(panel_.get(), options_); }

  CFRef<NSView*> panel_;
  NSButton* account_ = nullptr;
  NSTextField* label_ = nullptr;
  ViewSnapshotOptions options_;
};

TEST_F(SnapshotPanel, ShowsTheControlsTextsAndStates) {
  std::string svg = Svg();
  // The searched start tags are complete up to their closing bracket. An enabled control must
  // therefore carry no opacity, while a disabled one must carry 0.45 after its data-enabled value.
  EXPECT_TRUE(Contains(svg, "<g class=\"checkbox\" data-state=\"on\" data-enabled=\"true\">")) << svg;
  EXPECT_TRUE(Contains(svg, ">Job Accounting</text>"));
  EXPECT_TRUE(Contains(svg, "<g class=\"popup\" data-enabled=\"true\">"));
  EXPECT_TRUE(Contains(svg, ">Secure Print</text>"));
  // The leading bracket matters: Print also ends Secure Print, but there a blank precedes it, so
  // only an item drawn on its own would match.
  EXPECT_FALSE(Contains(svg, ">Print</text>")) << "only the selected item shows";
  EXPECT_TRUE(Contains(svg, "<g class=\"cell\" data-state=\"on\" data-enabled=\"true\">"));
  EXPECT_TRUE(Contains(svg, ">Save</text>"));
  EXPECT_TRUE(Contains(svg, "<g class=\"cell\" data-state=\"off\" data-enabled=\"false\" opacity=\"0.45\">"));
  EXPECT_TRUE(Contains(svg, "<g class=\"checkbox\" data-state=\"off\" data-enabled=\"false\" opacity=\"0.45\">"));
  EXPECT_TRUE(Contains(svg, ">Keep Duplicate Held Jobs</text>"));
  EXPECT_TRUE(Contains(svg, "<tspan font-weight=\"bold\">User Name:</tspan> &lt;&amp;&quot;&gt;</text>"));
}

TEST_F(SnapshotPanel, NeverShowsTheKeyOrHiddenViews) {
  std::string svg = Svg();
  EXPECT_TRUE(Contains(svg, "<g class=\"secure-field\""));
  EXPECT_TRUE(Contains(svg, std::string(">") + kMaskedKey + "</text>"));
  EXPECT_FALSE(Contains(svg, "1234"));
  EXPECT_FALSE(Contains(svg, "HIDDEN"));
}

TEST_F(SnapshotPanel, EscapesEveryText) {
  std::string svg = Svg();
  // Only the field's own text matches here, since in the summary a blank stands between the bold
  // title and the value. The second check covers the whole SVG, the summary included.
  EXPECT_TRUE(Contains(svg, ">&lt;&amp;&quot;&gt;</text>"));
  EXPECT_FALSE(Contains(svg, "<&\">"));
}

// One label colour on one appearance, with the fills the SVG must show. The colour is a function,
// called only in the test body, so building the table creates no colour object.
struct LabelCase {
  const char* name;
  SnapshotAppearance appearance;
  const NSColor* (*color)();
  bool enabled;
  const char* background;
  const char* fill;
};

void PrintTo(const LabelCase& c, std::ostream* os) { *os << c.name; }

class SnapshotLabel : public SnapshotPanel, public testing::WithParamInterface<LabelCase> {};

TEST_P(SnapshotLabel, IsDrawnInItsColourOnTheAppearance) {
  const LabelCase& c = GetParam();
  options_.appearance = c.appearance;
  label_->setTextColor(c.color());
  label_->setEnabled(c.enabled);
  std::string svg = Svg();
  // The background starts at the picture's corner and covers the margins: 440 + 2 x 16 = 472. The
  // height is more than panel and margins, 220 + 32 = 252, because the caption and summary need
  // room as well.
  EXPECT_TRUE(Contains(svg, std::string("<rect x=\"0\" y=\"0\" width=\"472\" height=\"334\" fill=\"") + c.background))
      << svg;
  // The search runs unbroken from the fill to the end of the text element, so the colour is proved
  // for this label and not for some other text. The summary's title is no match, as it sits in a
  // bold span.
  EXPECT_TRUE(Contains(svg, std::string("fill=\"") + c.fill +
                                "\" font-size=\"13\" text-anchor=\"start\" "
                                "xml:space=\"preserve\">User Name:</text>"))
      << svg;
}

// The gray rows expect #808080 on both backgrounds: a disabled label keeps the colour it was
// given.
const LabelCase kLabelCases[] = {
    {"EnabledInLight", SnapshotAppearance::kLight, &NSColor::blackColor, true, "#ececec", "#000000"},
    {"EnabledInDark", SnapshotAppearance::kDark, &NSColor::whiteColor, true, "#2b2b2b", "#ffffff"},
    {"DisabledInLight", SnapshotAppearance::kLight, &NSColor::grayColor, false, "#ececec", "#808080"},
    {"DisabledInDark", SnapshotAppearance::kDark, &NSColor::grayColor, false, "#2b2b2b", "#808080"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotLabel, testing::ValuesIn(kLabelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapshotPanel, AppearanceComesFromTheUserDefaultsUnlessGiven) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  // SetUp chose light; the defaults are consulted only when no appearance is set.
  options_.appearance.reset();
  defaults->setObject(CFSTR("Dark"), CFSTR("AppleInterfaceStyle"));
  EXPECT_EQ(SnapshotAppearanceFromDefaults(), SnapshotAppearance::kDark);
  EXPECT_TRUE(Contains(Svg(), "fill=\"#2b2b2b\""));
  defaults->setObject(CFSTR("Light"), CFSTR("AppleInterfaceStyle"));
  EXPECT_EQ(SnapshotAppearanceFromDefaults(), SnapshotAppearance::kLight);
  // Without the key the appearance is light. Removing it also matters for later tests, since the
  // standard defaults are shared by the whole process.
  defaults->removeObjectForKey(CFSTR("AppleInterfaceStyle"));
  EXPECT_TRUE(Contains(Svg(), "fill=\"#ececec\""));
  options_.appearance = SnapshotAppearance::kDark;
  EXPECT_TRUE(Contains(Svg(), "fill=\"#2b2b2b\""));
}

TEST_F(SnapshotPanel, SubviewsAreDrawnInsideTheirSuperview) {
  CFRef<NSView*> box = make<NSView>();
  // Frames count y upwards from the bottom of the superview and SVG counts down from the top, so
  // the flip is needed once at each level of nesting.
  box->setFrame(NSMakeRect(300, 150, 120, 60));
  NSButton* inner = Add<NSButton>(box.get(), NSMakeRect(10, 20, 100, 18));
  inner->setTitle(CFSTR("Inner"));
  panel_->addSubview(box.get());
  // Picture x = margin 16 + 300 + 10 + mark 2 + 14 + 6; the box's top lies
  // 220 - 210 = 10 below the panel's, the button's top 60 - 38 = 22 below the
  // box's: rows 16 + 28 caption + 10 + 22 = 76 to 94.
  std::string svg = Svg();
  // The mark of 14 is centred in the button's 18, hence 76 + 2 = 78. The text's baseline lies 4.55
  // below the row's middle: 76 + 9 + 4.55 = 89.55.
  EXPECT_TRUE(Contains(svg, "<rect x=\"328\" y=\"78\" width=\"14\" height=\"14\"")) << svg;
  EXPECT_TRUE(Contains(svg, "<text x=\"348\" y=\"89.55\"")) << svg;
}

TEST(SnapshotSummary, FollowsTheDisplayOrder) {
  CFRef<CFMutableDictionaryRef> summary = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(summary.get(), CFSTR("User Name"), CFSTR("abc"));
  CFDictionarySetValue(summary.get(), CFSTR("Job Accounting"), CFSTR("On"));
  int three = 3;
  CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberIntType, &three));
  CFDictionarySetValue(summary.get(), CFSTR("Count"), number.get());
  // Missing has no value in the dictionary and Count holds a number, not a string. Both are passed
  // over, which leaves two lines for the four titles.
  CFTypeRef order[] = {CFSTR("Job Accounting"), CFSTR("Missing"), CFSTR("Count"), CFSTR("User Name")};
  CFRef<CFArrayRef> array = CFRef<CFArrayRef>::adopt(CFArrayCreate(order, 4));
  CFDictionarySetValue(summary.get(), CFSTR("Summary Display Order"), array.get());

  std::vector<SnapshotSummaryLine> lines = SnapshotSummaryFromDictionary(summary.get(), CFSTR("Summary Display Order"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].title, "Job Accounting");
  EXPECT_EQ(lines[0].value, "On");
  EXPECT_EQ(lines[1].title, "User Name");
  EXPECT_EQ(lines[1].value, "abc");
  EXPECT_TRUE(SnapshotSummaryFromDictionary(summary.get(), CFSTR("Other")).empty());
  EXPECT_TRUE(SnapshotSummaryFromDictionary(nullptr, CFSTR("Summary Display Order")).empty());
}

// ------------------------------------------------------------ files, XML and pixels

class SnapshotFiles : public SnapshotPanel {
 protected:
  void SetUp() override {
    SnapshotPanel::SetUp();
    // The process id keeps concurrent runs apart and the test's name keeps tests of one process
    // apart. A directory left by an earlier process with the same id is cleared before use.
    dir_ = fs::temp_directory_path() / ("qx-snapshot-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the path even after a failed write, since GoogleTest's ASSERT macros can't be used in
  // a function that returns a value.
  std::string Write(const std::string& name, const NSView* view) {
    std::string path = (dir_ / name).string();
    std::string error;
    EXPECT_TRUE(ViewSnapshotWrite(view, options_, path, &error)) << error;
    return path;
  }

  // A file that can't be opened reads as an empty string, so a comparison with the expected text
  // fails rather than throws.
  static std::string Read(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }

  static void ExpectWellFormed(const std::string& path) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(fs::path(QX_XMLLINT).is_absolute()) << "xmllint is missing: run scripts/setup (libxml2-utils)";
    const qxtest::ProgramRun lint = qxtest::RunProgram({QX_XMLLINT, "--noout", path}, {}, qxtest::Errors::kInOutput);
    EXPECT_TRUE(lint.succeeded()) << lint.output << Read(path);
  }

  fs::path dir_;
};

// Turns an SVG file into pixels by way of a PNG file. Each failure is recorded here and yields an
// empty result, so callers must check for a picture before they use it.
std::optional<Picture> Render(const std::string& svg, const std::string& png) {
  if (!fs::path(QX_RSVG_CONVERT).is_absolute()) {
    ADD_FAILURE() << "rsvg-convert is missing: run scripts/setup (librsvg2-bin)";
    return std::nullopt;
  }
  const qxtest::ProgramRun render = qxtest::RunProgram({QX_RSVG_CONVERT, "-o", png, svg}, {}, qxtest::Errors::kInOutput);
  if (!render.succeeded()) {
    ADD_FAILURE() << "rsvg-convert " << svg << ": " << render.output;
    return std::nullopt;
  }
  std::string error;
  std::optional<Picture> picture = ReadPNG(png, &error);
  if (!picture) {
    ADD_FAILURE() << png << ": " << error;
  }
  return picture;
}

// The SVG's width and height attributes.
std::pair<unsigned, unsigned> DeclaredSize(const std::string& svg) {
  return {qxtest::DeclaredSize(svg, "width"), qxtest::DeclaredSize(svg, "height")};
}

// Pixels of the accent blue that marks a check box or radio cell as on.
size_t AccentPixels(const Picture& picture) {
  size_t accent = 0;
  for (size_t i = 0; i < picture.count(); ++i) {
    const png_byte* p = picture.pixel(i);
    // Adds one for a pixel that meets all four bounds. Grays, black and white never do, since
    // equal channels can't be above 180 and below 80 at once; the ranges leave room for blended
    // edges.
    accent += p[2] > 180 && p[0] < 80 && p[1] > 60 && p[1] < 160;
  }
  return accent;
}

TEST_F(SnapshotFiles, RenderToAPictureOfTheirSizeInEitherAppearance) {
  for (SnapshotAppearance appearance : {SnapshotAppearance::kLight, SnapshotAppearance::kDark}) {
    bool dark = appearance == SnapshotAppearance::kDark;
    options_.appearance = appearance;
    std::string svg = Write(dark ? "dark.svg" : "light.svg", panel_.get());
    ExpectWellFormed(svg);
    std::optional<Picture> picture = Render(svg, svg + ".png");
    ASSERT_TRUE(picture);
    auto [width, height] = DeclaredSize(Read(svg));
    EXPECT_EQ(picture->width, width);
    EXPECT_EQ(picture->height, height);
    EXPECT_EQ(width, 472u);
    const png_byte* corner = picture->pixel(0);
    // The corner lies in the margin, so it shows the bare background: 43 in each channel of
    // #2b2b2b and 236 of #ececec. Together the two checks accept nothing from 80 to 200 for either
    // appearance.
    EXPECT_EQ(Brightness(corner) < 80, dark);
    EXPECT_EQ(Brightness(corner) > 200, !dark);
    EXPECT_GT(PixelsUnlike(*picture, corner), picture->count() / 50) << "the picture is blank";
  }
}

TEST_F(SnapshotFiles, StatesShowInThePixels) {
  // Rendered before the box is switched off. The selected radio cell is the same in both pictures,
  // so the difference in blue comes from the check box alone.
  std::optional<Picture> on = Render(Write("on.svg", panel_.get()), (dir_ / "on.png").string());
  account_->setState(NSOffState);
  std::optional<Picture> off = Render(Write("off.svg", panel_.get()), (dir_ / "off.png").string());
  ASSERT_TRUE(on && off);
  // The ticked box is a filled square of 14 x 14 points, less its check.
  EXPECT_GT(AccentPixels(*on), AccentPixels(*off) + 120);
}

TEST_F(SnapshotFiles, StayWellFormedWhateverTheTextsHold) {
  // Escaping alone is not enough here: XML 1.0 forbids the bell character and U+FFFE in any form,
  // and the sequence ]]> may not stand in plain text.
  label_->setStringValue(Str("tab\tbell\x07 nul-free \xEF\xBF\xBE ]]> <!-- & 'quotes'").get());
  options_.caption = "\x01\x1F caption";
  options_.summary = {{"Bad UTF-8 \xC3(", "\xFF\xFE value"}, {"<title>", "</svg>"}};
  ExpectWellFormed(Write("texts.svg", panel_.get()));
  // With no view, caption or summary only the margins remain, 2 x 16 = 32 wide, and that must
  // still be a picture that renders.
  options_.summary.clear();
  options_.caption.clear();
  std::string empty = Write("empty.svg", nullptr);
  ExpectWellFormed(empty);
  std::optional<Picture> picture = Render(empty, empty + ".png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 32u);
}

TEST_F(SnapshotFiles, CountsJapaneseTextAsWide) {
  std::string value;
  for (int i = 0; i < 60; ++i) {
    value += "\xE9\x83\xA8";  // 部
  }
  options_.summary = {{"\xE3\x83\xA6\xE3\x83\xBC\xE3\x82\xB6\xE3\x83\xBC\xE5\x90\x8D", value}};  // ユーザー名
  // 65 wide characters of 13 points, the colon and blank, and a margin.
  EXPECT_GE(DeclaredSize(Svg()).first, 65u * 13u + 32u);
  std::string svg = Write("wide.svg", panel_.get());
  ExpectWellFormed(svg);
  EXPECT_TRUE(Render(svg, svg + ".png"));
}

TEST_F(SnapshotFiles, WriteReplacesWholeOrLeavesTheOldFile) {
  std::string path = Write("panel.svg", panel_.get());
  EXPECT_EQ(Read(path), Svg());
  account_->setState(NSOffState);
  Write("panel.svg", panel_.get());
  EXPECT_EQ(Read(path), Svg());
  std::string error;
  // The parent directory doesn't exist. The write must fail with the path in its message and must
  // not create the directory.
  EXPECT_FALSE(ViewSnapshotWrite(panel_.get(), options_, (dir_ / "missing" / "panel.svg").string(), &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // Nothing is rendered in this test, so after two writes and a failed one panel.svg has to be the
  // only entry.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
    ++files;
  }
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

}  // namespace
