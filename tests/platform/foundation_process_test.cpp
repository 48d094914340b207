// Per-process services: NSLog capture, user names, user defaults.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Foundation.h"

namespace {

// Exercises services whose state belongs to the whole process: the captured log lines, the user
// names and the standard user defaults. Because tests share that state, the log tests clear the
// lines before they start, and the others put back what they changed before they end. The
// dark-appearance functions are checked against the same defaults key that they read and write.
TEST(NSLog, LinesAreCapturedInOrderAndCleared) {
  NSLogClearLines();
  NSLog(CFSTR("keyword:%s is NULL"), "OVPrintMode");
  NSLog(CFSTR("%@updateUI"), CFSTR("[JobAccount]"));
  NSLog(CFSTR("%d%%"), 50);
  EXPECT_EQ(NSLogCopyLines(), (std::vector<std::string>{"keyword:OVPrintMode is NULL", "[JobAccount]updateUI", "50%"}));
  NSLogClearLines();
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST(NSLog, FormatThatDoesNotFormatWritesNothing) {
  NSLogClearLines();
  NSLog(nullptr);
  // The byte FF can never occur in UTF-8, so the argument does not become text and the whole line
  // is dropped, as with the null format above.
  NSLog(CFSTR("%s"), "\xFF");
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST(NSLog, KeepsOnlyTheMostRecentLines) {
  NSLogClearLines();
  for (int i = 0; i < 1005; ++i) {
    NSLog(CFSTR("line %d"), i);
  }
  std::vector<std::string> lines = NSLogCopyLines();
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines.front(), "line 5");
  EXPECT_EQ(lines.back(), "line 1004");
  NSLogClearLines();
}

TEST(NSUserName, ComesFromThePasswordDatabaseUnlessReplaced) {
  // Looks up the effective user, so the expected name is that of the account the process runs as.
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(CFStringToStdString(NSUserName()), entry->pw_name);
  ASSERT_NE(NSFullUserName(), nullptr);
  EXPECT_GT(CFStringGetLength(NSFullUserName()), 0);

  CFStringRef systemFull = NSFullUserName();
  NSSetUserNamesForTesting(CFSTR("jdoe"), CFSTR("J\xC3\xBCrgen Doe"));
  EXPECT_EQ(CFStringToStdString(NSUserName()), "jdoe");
  EXPECT_EQ(CFStringToStdString(NSFullUserName()), "J\xC3\xBCrgen Doe");
  // Null for both names ends the replacement, and the system's names are answered again.
  NSSetUserNamesForTesting(nullptr, nullptr);
  EXPECT_EQ(CFStringToStdString(NSUserName()), entry->pw_name);
  EXPECT_TRUE(CFEqual(NSFullUserName(), systemFull));
}

TEST(NSUserDefaults, StoresReadsAndRemoves) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  ASSERT_EQ(defaults, NSUserDefaults::standardUserDefaults());
  const CFStringRef key = CFSTR("AppleInterfaceStyle");
  EXPECT_EQ(defaults->stringForKey(key), nullptr);
  defaults->setObject(CFSTR("Dark"), key);
  EXPECT_TRUE(CFEqual(defaults->stringForKey(key), CFSTR("Dark")));
  // A value that is not a string is stored, but stringForKey answers null for it while
  // objectForKey still returns it.
  defaults->setObject(kCFBooleanTrue, key);
  EXPECT_EQ(defaults->stringForKey(key), nullptr);
  EXPECT_EQ(defaults->objectForKey(key), kCFBooleanTrue);
  // Setting null acts as a removal, the same result as removeObjectForKey below.
  defaults->setObject(nullptr, key);
  EXPECT_EQ(defaults->objectForKey(key), nullptr);
  defaults->setObject(CFSTR("Dark"), key);
  defaults->removeObjectForKey(key);
  EXPECT_EQ(defaults->stringForKey(key), nullptr);
}

// The one dark-appearance rule: exactly "Dark" as a string; the setter
// stores it or removes the setting.
TEST(NSInterfaceStyle, DarkOnlyForTheStringDark) {
  NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
  const CFStringRef key = CFSTR("AppleInterfaceStyle");
  struct Setting {
    const char* name;
    CFTypeRef value;
    bool dark;
  };
  // Each row overwrites the setting left by the row before. The last one passes null, which
  // removes the boolean and so tests a missing setting.
  for (const Setting& setting : {Setting{"Dark", CFSTR("Dark"), true}, Setting{"LowerCase", CFSTR("dark"), false},
                                 Setting{"Light", CFSTR("Light"), false}, Setting{"NotAString", kCFBooleanTrue, false},
                                 Setting{"Absent", nullptr, false}}) {
    defaults->setObject(setting.value, key);
    EXPECT_EQ(NSInterfaceStyleIsDark(), setting.dark) << setting.name;
  }
  NSSetInterfaceStyleDark(true);
  EXPECT_TRUE(CFEqual(defaults->stringForKey(key), CFSTR("Dark")));
  EXPECT_TRUE(NSInterfaceStyleIsDark());
  NSSetInterfaceStyleDark(false);
  // Turning dark off removes the key instead of storing another style name.
  EXPECT_EQ(defaults->objectForKey(key), nullptr);
  EXPECT_FALSE(NSInterfaceStyleIsDark());
}

}  // namespace
