// The empty-entry message built from a bundle's strings table, and when it
// cannot be built: no format in the table, or a format that does not take
// exactly the texts the check passes. The check then falls back to the
// panel's built-in text (see the panels' and printdialog's tests).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "PanelAlert.h"
#include "platform/Foundation.h"

namespace {

namespace fs = std::filesystem;

// One table of formats and the messages expected from it. The print format must take three texts,
// in the order item, action, item; the change format takes two, action then item.
struct FormatCase {
  const char* name;
  const char* printFormat;   // null: the table has no entry
  const char* changeFormat;  // null: the table has no entry
  const char* atPrint;       // null: no message
  const char* atChange;      // null: no message
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure names the case instead
// of dumping the struct's bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class EmptyEntryMessage : public testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    // The process id and case name keep test processes running side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("qx-alert-" + std::to_string(getpid()) + "-" + GetParam().name + ".plugin");
    fs::create_directories(root_ / "Resources" / "en.lproj");
    // The message is asked for by identifier alone, so each case needs its own to reach its own
    // table.
    identifier_ = std::string("alert-formats-") + GetParam().name;
    std::ofstream(root_ / "Info.plist") << "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>"
                                        << identifier_ << "</string></dict></plist>";
    std::ofstream table(root_ / "Resources" / "en.lproj" / "Localizable.strings");
    table << "<plist version=\"1.0\"><dict><key>Item</key><string>User name</string>"
             "<key>Action</key><string>Job accounting</string>";
    // A null format leaves the key out altogether, which differs from an entry with an empty
    // string.
    if (GetParam().printFormat != nullptr) {
      // The format goes into the XML unescaped, so a case must not contain "<" or "&".
      table << "<key>EmptyStringAlert</key><string>" << GetParam().printFormat << "</string>";
    }
    if (GetParam().changeFormat != nullptr) {
      table << "<key>EmptyStringAlertOnChange</key><string>" << GetParam().changeFormat << "</string>";
    }
    table << "</dict></plist>";
    // Closing flushes the table to disk before the bundle is opened below.
    table.close();
    // A fatal failure here skips the test body, but TearDown still removes the folder.
    ASSERT_NE(NSBundle::bundleWithPath(String(root_.string()).get()), nullptr);
  }
  void TearDown() override { fs::remove_all(root_); }

  static CFRef<CFStringRef> String(const std::string& text) {
    return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(text));
  }
  std::optional<std::string> message(bool LoadTiming) const {
    // The function returns an owned reference, so it is adopted rather than retained again.
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(
        PanelCopyEmptyEntryMessage(String(identifier_).get(), CFSTR("Action"), CFSTR("Item"), LoadTiming));
    // No message stays distinct from an empty one: null becomes nullopt, never "".
    return text ? std::optional<std::string>(CFStringToStdString(text.get())) : std::nullopt;
  }
  static std::optional<std::string> Expected(const char* text) {
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
  }

  fs::path root_;
  std::string identifier_;
};

TEST_P(EmptyEntryMessage, IsBuiltOnlyFromAFormatThatTakesTheTexts) {
  EXPECT_EQ(message(true), Expected(GetParam().atPrint));
  EXPECT_EQ(message(false), Expected(GetParam().atChange));
}

// ForeignConversion and TrailingPercent have the right number of conversions or "%@" marks, three
// and two, yet fail on "%s", "%d" or a lone "%". In PercentSign, "%%" takes no text and prints as
// "%".
INSTANTIATE_TEST_SUITE_P(Formats, EmptyEntryMessage,
                         testing::ValuesIn(std::vector<FormatCase>{
                             {"Complete", "“%@” is empty; %@ needs “%@”.", "%@ needs “%@”.",
                              "“User name” is empty; Job accounting needs “User name”.",
                              "Job accounting needs “User name”."},
                             {"NoFormats", nullptr, nullptr, nullptr, nullptr},
                             {"TooFewTexts", "“%@” is empty.", "%@ needs it.", nullptr, nullptr},
                             {"TooManyTexts", "%@ %@ %@ %@", "%@ %@ %@", nullptr, nullptr},
                             {"ForeignConversion", "%@ %s %@", "%d %@", nullptr, nullptr},
                             {"TrailingPercent", "%@ %@ %@ %", "%@ %@%", nullptr, nullptr},
                             {"PercentSign", "100%% of “%@”: %@, %@", "%@: 100%% “%@”",
                              "100% of “User name”: Job accounting, User name", "Job accounting: 100% “User name”"},
                         }),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// A plain test without the fixture, so no bundle is made for this identifier.
TEST(EmptyEntryMessageBundle, UnknownBundleGivesNoMessage) {
  EXPECT_EQ(PanelCopyEmptyEntryMessage(CFSTR("no-such-panel"), CFSTR("Action"), CFSTR("Item"), true), nullptr);
}

}  // namespace
