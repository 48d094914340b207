// The panels' strings tables: each bundle's Japanese table has the keys of
// its English one, each format with the same specifiers in the same order
// (a format that takes other arguments than the code passes reads the wrong
// ones), and a text of its own for every key.
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CoreFoundation.h"

namespace {

using Table = std::map<std::string, std::string>;

std::string TablePath(const std::string& bundle, const std::string& language) {
  return std::string(QX_PLUGIN_BUILD_DIR) + "/" + bundle + ".plugin/Resources/" + language +
         ".lproj/Localizable.strings";
}

// The table's string entries; a failure when it is no dictionary of strings.
Table ReadTable(const std::string& path) {
  Table table;
  CFRef<CFTypeRef> list = CFRef<CFTypeRef>::adopt(CFPropertyListCreateFromFile(path.c_str(), false));
  if (CFGetTypeID(list.get()) != CFDictionaryGetTypeID()) {
    ADD_FAILURE() << path << " is no dictionary";
    return table;
  }
  auto dictionary = static_cast<CFDictionaryRef>(list.get());
  const auto count = static_cast<size_t>(CFDictionaryGetCount(dictionary));
  std::vector<CFTypeRef> keys(count);
  std::vector<CFTypeRef> values(count);
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  for (size_t i = 0; i < count; ++i) {
    CFTypeRef key = keys[i];
    CFTypeRef value = values[i];
    if (CFGetTypeID(key) != CFStringGetTypeID() || CFGetTypeID(value) != CFStringGetTypeID()) {
      ADD_FAILURE() << path << " holds an entry that is not a string";
      continue;
    }
    table[CFStringToStdString(static_cast<CFStringRef>(key))] = CFStringToStdString(static_cast<CFStringRef>(value));
  }
  return table;
}

// The conversion specifiers of a format, in order ("%@", "%2$@", "%d");
// "%%" is a percent sign, no specifier.
std::vector<std::string> Specifiers(const std::string& format) {
  static const std::regex specifier(R"(%(\d+\$)?[-+ #0']*(\d+|\*)?(\.(\d+|\*))?(hh|h|ll|l|L|q|z|t|j)?[@%a-zA-Z])");
  std::vector<std::string> found;
  for (std::sregex_iterator it(format.begin(), format.end(), specifier), end; it != end; ++it) {
    if (it->str() != "%%") {
      found.push_back(it->str());
    }
  }
  return found;
}

class StringsTables : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    english_ = ReadTable(TablePath(GetParam(), "en"));
    japanese_ = ReadTable(TablePath(GetParam(), "ja"));
    ASSERT_FALSE(english_.empty());
  }
  Table english_;
  Table japanese_;
};

TEST_P(StringsTables, JapaneseHasExactlyTheEnglishKeys) {
  for (const auto& [key, text] : english_) {
    EXPECT_TRUE(japanese_.count(key)) << "ja.lproj lacks " << key;
  }
  for (const auto& [key, text] : japanese_) {
    EXPECT_TRUE(english_.count(key)) << "ja.lproj has " << key << ", which en.lproj does not";
  }
}

TEST_P(StringsTables, EveryFormatTakesTheSameSpecifiersInTheSameOrder) {
  for (const auto& [key, text] : english_) {
    if (japanese_.count(key)) {
      EXPECT_EQ(Specifiers(japanese_.at(key)), Specifiers(text)) << key << ": " << japanese_.at(key);
    }
  }
}

TEST_P(StringsTables, EveryJapaneseTextIsTranslated) {
  for (const auto& [key, text] : japanese_) {
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_NE(english_.count(key) ? english_.at(key) : "", text) << key << " is the English text";
  }
}

INSTANTIATE_TEST_SUITE_P(Bundles, StringsTables, testing::Values("jobaccount-panel", "security-panel"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('-'));
                         });

TEST(FormatSpecifiers, AreFoundInOrderAndPercentSignsAreNone) {
  EXPECT_EQ(Specifiers("100%% “%@” of %2$@ at %d, %.3f"), (std::vector<std::string>{"%@", "%2$@", "%d", "%.3f"}));
}

}  // namespace
