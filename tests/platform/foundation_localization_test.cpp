// Localization: the preferred languages from the locale variables and the
// user defaults, the bundle's choice of localization, and strings tables and
// nibs looked up per localization with English and the unlocalized
// resources behind.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Foundation.h"

namespace {

namespace fs = std::filesystem;
using Languages = std::vector<std::string>;

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. A null variable is unset, and expected lists bare language codes
// in order of preference.
struct EnvironmentCase {
  const char* name;
  NSLocaleEnvironment environment;
  Languages expected;
};

// GoogleTest finds this overload through the argument's type; without it a failure would print the
// struct as raw bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.name; }

class PreferredLanguagesFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

// The variables are passed in as values, so these cases never touch the process environment.
// LC_ALL outranks LC_MESSAGES, which outranks LANG: en_US, fr_FR and ja_JP in that order give only
// "en". LANGUAGE goes before all three, but only if they name a locale other than C or POSIX.
// C.UTF-8 gives no language itself yet lets LANGUAGE count. In "fr_CA:ja_JP:fr" the regions are
// cut off and the second "fr" is dropped, leaving fr, ja.
TEST_P(PreferredLanguagesFromEnvironment, FollowGettextOrder) {
  EXPECT_EQ(NSPreferredLanguagesFromEnvironment(GetParam().environment), GetParam().expected);
}

// {LANGUAGE, LC_ALL, LC_MESSAGES, LANG}
const EnvironmentCase kEnvironmentCases[] = {
    {"NothingSet", {}, {}},
    {"LangWithCodeset", {nullptr, nullptr, nullptr, "ja_JP.UTF-8"}, {"ja"}},
    {"LangWithModifier", {nullptr, nullptr, nullptr, "de_DE@euro"}, {"de"}},
    {"LangUpperCase", {nullptr, nullptr, nullptr, "JA_JP"}, {"ja"}},
    {"PortableLocale", {nullptr, nullptr, nullptr, "C"}, {}},
    {"PosixLocale", {nullptr, nullptr, nullptr, "POSIX"}, {}},
    {"CUtf8GivesNoLanguage", {nullptr, nullptr, nullptr, "C.UTF-8"}, {}},
    {"LcAllBeforeLang", {nullptr, "en_US.UTF-8", "fr_FR", "ja_JP.UTF-8"}, {"en"}},
    {"LcMessagesBeforeLang", {nullptr, nullptr, "ja_JP.eucJP", "en_US"}, {"ja"}},
    {"EmptyVariablesAreUnset", {"", "", "", "ja_JP.UTF-8"}, {"ja"}},
    {"LanguageListFirst", {"ja:en", nullptr, nullptr, "de_DE.UTF-8"}, {"ja", "en"}},
    {"LanguageListWithoutRepeats", {"fr_CA:ja_JP:fr", nullptr, nullptr, "en_US"}, {"fr", "ja"}},
    {"LanguageListEmptyEntries", {"::ja::", nullptr, nullptr, "en_US"}, {"ja"}},
    {"LanguageIgnoredInPortableLocale", {"ja", nullptr, nullptr, "C"}, {}},
    {"LanguageIgnoredWithoutLocale", {"ja", nullptr, nullptr, nullptr}, {}},
    {"LanguageHonouredInCUtf8", {"ja", "C.UTF-8", nullptr, nullptr}, {"ja"}},
    {"LanguageOfOnlyJunkFallsBackToLocale", {"1:x:toolong", nullptr, nullptr, "ja_JP"}, {"ja"}},
    {"JunkLocale", {nullptr, nullptr, nullptr, "../../etc"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreferredLanguagesFromEnvironment, testing::ValuesIn(kEnvironmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Localizations are spelled as the bundle's folders are, preferences as a user might write them.
// The expected list has at most one entry, in the folder's spelling.
struct MatchCase {
  const char* name;
  Languages localizations;
  Languages preferences;
  Languages expected;
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class PreferredLocalizations : public testing::TestWithParam<MatchCase> {};

// Preferences are tried in order, ignoring case and the difference between "-" and "_". "pt-br"
// takes pt_BR even though pt is listed first, "ja-JP" falls back to ja, and "pt" finds pt_BR when
// there is no plain pt. With no match the answer is "en" if the bundle has it, otherwise an empty
// list.
TEST_P(PreferredLocalizations, PickTheFirstPreferenceTheBundleHas) {
  EXPECT_EQ(NSBundle::preferredLocalizationsFromArray(GetParam().localizations, GetParam().preferences),
            GetParam().expected);
}

const MatchCase kMatchCases[] = {
    {"Exact", {"en", "ja"}, {"ja"}, {"ja"}},
    {"FirstPreferenceWins", {"en", "ja"}, {"en", "ja"}, {"en"}},
    {"LaterPreferenceWhenFirstIsMissing", {"en", "ja"}, {"fr", "ja"}, {"ja"}},
    {"RegionFallsBackToLanguage", {"en", "ja"}, {"ja-JP"}, {"ja"}},
    {"LanguageFindsRegionalFolder", {"en", "pt_BR"}, {"pt"}, {"pt_BR"}},
    {"RegionExactBeforeLanguage", {"pt", "pt_BR"}, {"pt-br"}, {"pt_BR"}},
    {"CaseAndSeparatorAside", {"en", "zh_TW"}, {"ZH-tw"}, {"zh_TW"}},
    {"MissingLanguageFallsBackToEnglish", {"en", "ja"}, {"fr"}, {"en"}},
    {"NoPreferencesGiveEnglish", {"en", "ja"}, {}, {"en"}},
    {"NoEnglishNoMatchGivesNothing", {"ja"}, {"fr"}, {}},
    {"NoLocalizations", {}, {"ja"}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, PreferredLocalizations, testing::ValuesIn(kMatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The third argument replaces English as the fallback: neither folder matches "fr", and "de" is
// chosen. The parameterized tests run as Cases/PreferredLocalizations, so this plain test forms a
// suite of its own.
TEST(PreferredLocalizations, DevelopmentLocalizationIsTheFallback) {
  EXPECT_EQ(NSBundle::preferredLocalizationsFromArray({"de", "ja"}, {"fr"}, "de"), Languages{"de"});
}

// Leaves the process's preferred languages and locale variables as it found
// them.
class LanguagesRestored : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = getenv(name);
      // An unset variable is kept apart from an empty one, so that TearDown can unset it again.
      // The text is copied because a later setenv may invalidate the pointer getenv returned.
      saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  void TearDown() override {
    // An empty list clears the stored languages, including a value a test put under AppleLanguages
    // directly. Otherwise it would go on overriding the environment in later tests.
    NSSetPreferredLanguages({});
    for (const auto& [name, value] : saved_) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }

  // LC_ALL and LC_MESSAGES would outrank LANG, so they are removed to let lang decide. A null
  // language unsets LANGUAGE, but lang itself must not be null.
  static void SetLocale(const char* language, const char* lang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    language != nullptr ? setenv("LANGUAGE", language, 1) : unsetenv("LANGUAGE");
    setenv("LANG", lang, 1);
  }

  // Every variable that SetLocale changes has to be listed here, or its change would leak into the
  // tests that follow.
  static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(LanguagesRestored, ExplicitLanguagesOverrideTheEnvironmentUntilCleared) {
  SetLocale(nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(NSPreferredLanguages(), Languages{"ja"});
  NSSetPreferredLanguages({"en", "ja"});
  EXPECT_EQ(NSPreferredLanguages(), (Languages{"en", "ja"}));
  // The explicit list lives in the user defaults as an array. The type is asserted first because
  // the cast on the next line does not check it.
  CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("AppleLanguages"));
  ASSERT_EQ(CFGetTypeID(stored), CFArrayGetTypeID());
  EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(stored)), 2);
  NSSetPreferredLanguages({});
  EXPECT_EQ(NSPreferredLanguages(), Languages{"ja"});
  // Nothing is reset between this change and the next call, so the environment must be read anew
  // each time. LANGUAGE alone gives the list; the "en" of LANG is not appended.
  SetLocale("fr:de", "en_US.UTF-8");
  EXPECT_EQ(NSPreferredLanguages(), (Languages{"fr", "de"}));
}

TEST_F(LanguagesRestored, DefaultsThatAreNoListOfTextsCountAsUnset) {
  SetLocale(nullptr, "ja_JP.UTF-8");
  // Writes a single text where a list belongs, going around NSSetPreferredLanguages, which takes
  // only lists. The value must be passed over rather than read as the language "en".
  NSUserDefaults::standardUserDefaults()->setObject(CFSTR("en"), CFSTR("AppleLanguages"));
  EXPECT_EQ(NSPreferredLanguages(), Languages{"ja"});
}

std::string ModuleBundle(const std::string& name) { return std::string(QX_TEST_MODULES_DIR) + "/" + name + ".plugin"; }

// With a null value and table this asks the Localizable tables and gives back the key itself when
// none has an entry.
std::string Lookup(NSBundle* bundle, CFStringRef key) {
  return CFStringToStdString(bundle->localizedStringForKey(key, nullptr, nullptr));
}

// The widget bundles built beside the tests carry Resources/Localizable.strings
// and en.lproj and ja.lproj tables.
class LocalizedModuleBundle : public LanguagesRestored {
 protected:
  void SetUp() override {
    // The override replaces the base SetUp, so it has to be called, and first: TearDown runs even
    // when the assertion below fails, and it needs the saved variables.
    LanguagesRestored::SetUp();
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(ModuleBundle("widget-beta")));
    // Each test opens the same folder again, which gives the bundle already registered rather than
    // a refusal for a repeated identifier.
    bundle_ = NSBundle::bundleWithPath(path.get());
    ASSERT_NE(bundle_, nullptr);
  }
  NSBundle* bundle_ = nullptr;
};

TEST_F(LocalizedModuleBundle, KnowsItsLocalizations) {
  EXPECT_EQ(bundle_->localizations(), (Languages{"en", "ja"}));
  EXPECT_EQ(bundle_->developmentLocalization(), "en");
  // Although the bundle has both languages, only the first match is returned: "ja-JP" leads to ja,
  // and en is not added.
  NSSetPreferredLanguages({"ja-JP", "en"});
  EXPECT_EQ(bundle_->preferredLocalizations(), Languages{"ja"});
  NSSetPreferredLanguages({"fr"});
  EXPECT_EQ(bundle_->preferredLocalizations(), Languages{"en"});
}

struct LookupCase {
  const char* name;
  Languages preferred;
  const char* key;
  const char* expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

// LocalizedModuleBundle is already a testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LocalizedLookup : public LocalizedModuleBundle, public testing::WithParamInterface<LookupCase> {};

// The search goes table by table for each key, not once for the bundle. With "ja" preferred,
// "Welcome" is missing from the Japanese table and comes from en.lproj, "Greeting" is found only
// in the unlocalized table, and "Farewell" is in none and comes back as itself. With fr, ja the
// absent French is skipped and the Japanese entry wins.
TEST_P(LocalizedLookup, FallsBackToEnglishThenToTheUnlocalizedTable) {
  NSSetPreferredLanguages(GetParam().preferred);
  CFRef<CFStringRef> key = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(GetParam().key));
  EXPECT_EQ(Lookup(bundle_, key.get()), GetParam().expected);
}

const LookupCase kLookupCases[] = {
    {"JapaneseEntry", {"ja"}, "PDETitle", "\xE3\x82\xA6\xE3\x82\xA3\xE3\x82\xB8\xE3\x82\xA7\xE3\x83\x83\xE3\x83\x88"},
    {"KeyJapaneseLacksComesFromEnglish", {"ja"}, "Welcome", "Welcome aboard"},
    {"KeyOnlyTheUnlocalizedTableHas", {"ja"}, "Greeting", "Gr\xC3\xBC\xC3\x9F dich"},
    {"KeyNoTableHasIsItself", {"ja"}, "Farewell", "Farewell"},
    {"EnglishEntry", {"en"}, "PDETitle", "Widget"},
    {"MissingLanguageGivesEnglish", {"fr", "de"}, "PDETitle", "Widget"},
    {"LaterPreferenceTheBundleHas",
     {"fr", "ja"},
     "PDETitle",
     "\xE3\x82\xA6\xE3\x82\xA3\xE3\x82\xB8\xE3\x82\xA7\xE3\x83\x83\xE3\x83\x88"},
};

INSTANTIATE_TEST_SUITE_P(Cases, LocalizedLookup, testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizedModuleBundle, LanguageComesFromTheEnvironment) {
  SetLocale(nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(Lookup(bundle_, CFSTR("Welcome")), "Welcome aboard");
  // Any answer but the English one shows that Japanese was picked from LANG. The same bundle then
  // answers in English once the locale is C, so the choice is not fixed at the first lookup.
  EXPECT_NE(Lookup(bundle_, CFSTR("PDETitle")), "Widget");
  SetLocale(nullptr, "C");
  EXPECT_EQ(Lookup(bundle_, CFSTR("PDETitle")), "Widget");
}

// A bundle folder written by the test, removed afterwards.
class LocalizedTempBundle : public LanguagesRestored {
 protected:
  void SetUp() override {
    LanguagesRestored::SetUp();
    root_ = fs::temp_directory_path() / ("qx-l10n-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Resources");
  }
  // Calling the base is required here as well; without it the languages set by one test would stay
  // in force for the next.
  void TearDown() override {
    fs::remove_all(root_);
    LanguagesRestored::TearDown();
  }

  void Write(const fs::path& relative, const std::string& text) {
    // Creates folders such as ja.lproj along with the first file written to them, so tests need no
    // separate step for a localization.
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

  // Writes Info.plist and then opens the folder. The extraInfo text is placed inside the
  // dictionary, so it must consist of complete key and value pairs. Tests pass different
  // identifiers because one identifier cannot belong to two folders.
  NSBundle* Open(const std::string& identifier, const std::string& extraInfo = "") {
    Write("Info.plist", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier +
                            "</string>" + extraInfo + "</dict></plist>");
    CFRef<CFStringRef> path = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(root_.string()));
    return NSBundle::bundleWithPath(path.get());
  }

  static std::string Table(const std::string& key, const std::string& value) {
    return "<plist version=\"1.0\"><dict><key>" + key + "</key><string>" + value + "</string></dict></plist>";
  }

  fs::path root_;
};

TEST_F(LocalizedTempBundle, NibsComeFromThePreferredLocalizationThenTheBase) {
  // The unlocalized nib is broken on purpose: loading succeeds only if the Japanese file is
  // chosen, and fails once French sends the search back to this one.
  Write("Resources/Panel.nib", "not a property list");
  Write("Resources/ja.lproj/Panel.nib",
        "<plist version=\"1.0\"><dict><key>objects</key><array><dict><key>class</key><string>NSView</string>"
        "</dict></array></dict></plist>");
  Write("Resources/Only.nib", "<plist version=\"1.0\"><dict><key>objects</key><array/></dict></plist>");
  // Gives the bundle an English localization without a Panel nib, so the search has to pass
  // through en.lproj and go on to the unlocalized file.
  Write("Resources/en.lproj/Notes.txt", "English");
  NSBundle* bundle = Open("org.qx210.tests.l10n.nibs");
  ASSERT_NE(bundle, nullptr);
  std::string resources = CFStringToStdString(bundle->resourcePath());

  NSSetPreferredLanguages({"ja"});
  EXPECT_EQ(bundle->pathForResource("Panel", "nib"), resources + "/ja.lproj/Panel.nib");
  EXPECT_TRUE(bundle->loadNibNamed(CFSTR("Panel"), nullptr));
  EXPECT_EQ(bundle->pathForResource("Only", "nib"), resources + "/Only.nib");
  EXPECT_TRUE(bundle->loadNibNamed(CFSTR("Only"), nullptr));
  EXPECT_EQ(bundle->pathForResource("Notes", "txt"), resources + "/en.lproj/Notes.txt");
  EXPECT_EQ(bundle->pathForResource("Missing", "nib"), std::nullopt);
  // Info.plist really exists one level above Resources, so nullopt here means that a name leading
  // out of the folder is refused, not that the file is missing.
  EXPECT_EQ(bundle->pathForResource("../Info", "plist"), std::nullopt);
  EXPECT_EQ(bundle->pathForResource("", "nib"), std::nullopt);

  NSSetPreferredLanguages({"fr"});
  EXPECT_EQ(bundle->pathForResource("Panel", "nib"), resources + "/Panel.nib");
  EXPECT_FALSE(bundle->loadNibNamed(CFSTR("Panel"), nullptr));
}

TEST_F(LocalizedTempBundle, DevelopmentRegionReplacesEnglish) {
  Write("Resources/de.lproj/Localizable.strings", Table("PDETitle", "Kontenverwaltung"));
  // English has the key too, so the German answer below proves that the development region has
  // taken its place in the fallback. The Japanese table lacks the key, which forces the search
  // onward.
  Write("Resources/en.lproj/Localizable.strings", Table("PDETitle", "Job Accounting"));
  Write("Resources/ja.lproj/Localizable.strings", Table("Other", "x"));
  NSBundle* bundle = Open("org.qx210.tests.l10n.region", "<key>CFBundleDevelopmentRegion</key><string>de</string>");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->developmentLocalization(), "de");
  NSSetPreferredLanguages({"ja"});
  EXPECT_EQ(Lookup(bundle, CFSTR("PDETitle")), "Kontenverwaltung");
  NSSetPreferredLanguages({"fr"});
  EXPECT_EQ(bundle->preferredLocalizations(), Languages{"de"});
}

TEST_F(LocalizedTempBundle, UnreadableLocalizedTableFallsBack) {
  Write("Resources/en.lproj/Localizable.strings", Table("PDETitle", "Job Accounting"));
  // A readable list whose top level is an array, whereas the Alerts table below is no property
  // list at all. Both must count as tables without entries: PDETitle then comes from English, and
  // "Empty" from the unlocalized Alerts, as en.lproj has no such table.
  Write("Resources/ja.lproj/Localizable.strings", "<plist version=\"1.0\"><array/></plist>");
  Write("Resources/ja.lproj/Alerts.strings", "no plist");
  Write("Resources/Alerts.strings", Table("Empty", "Enter a name."));
  NSBundle* bundle = Open("org.qx210.tests.l10n.unreadable");
  ASSERT_NE(bundle, nullptr);
  NSSetPreferredLanguages({"ja"});
  EXPECT_EQ(Lookup(bundle, CFSTR("PDETitle")), "Job Accounting");
  EXPECT_EQ(CFStringToStdString(bundle->localizedStringForKey(CFSTR("Empty"), nullptr, CFSTR("Alerts"))),
            "Enter a name.");
}

}  // namespace
