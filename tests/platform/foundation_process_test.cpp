// Per-process services: NSLog capture, user names, user defaults.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Foundation.h"

namespace {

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
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(CFStringToStdString(NSUserName()), entry->pw_name);
  ASSERT_NE(NSFullUserName(), nullptr);
  EXPECT_GT(CFStringGetLength(NSFullUserName()), 0);

  CFStringRef systemFull = NSFullUserName();
  NSSetUserNamesForTesting(CFSTR("jdoe"), CFSTR("J\xC3\xBCrgen Doe"));
  EXPECT_EQ(CFStringToStdString(NSUserName()), "jdoe");
  EXPECT_EQ(CFStringToStdString(NSFullUserName()), "J\xC3\xBCrgen Doe");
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
  defaults->setObject(kCFBooleanTrue, key);
  EXPECT_EQ(defaults->stringForKey(key), nullptr);
  EXPECT_EQ(defaults->objectForKey(key), kCFBooleanTrue);
  defaults->setObject(nullptr, key);
  EXPECT_EQ(defaults->objectForKey(key), nullptr);
  defaults->setObject(CFSTR("Dark"), key);
  defaults->removeObjectForKey(key);
  EXPECT_EQ(defaults->stringForKey(key), nullptr);
}

}  // namespace
