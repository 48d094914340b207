// ppd/QX210.ppd localized by libcups the way the print dialog will do it:
// ppdLocalize in the process's language. The same cases run in four
// processes (see CMakeLists.txt): under Japanese they give the PPD's
// Japanese texts, as UTF-8 and not re-encoded from the main texts'
// ISOLatin1; under English its few English translations over the main
// texts; under C and under a language the PPD lacks, the main texts.
//
// libcups' PPD interface is deprecated upstream but complete in 2.4; its
// headers mark every function whatever _PPD_DEPRECATED says.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "qxtest/PPD.h"

namespace {

const std::string kPpdPath = qxtest::ShippedPPDPath();
constexpr bool kJapanese = std::string_view(QX_EXPECTED_LANGUAGE) == "ja";
constexpr bool kEnglish = std::string_view(QX_EXPECTED_LANGUAGE) == "en";

// A text of the PPD: an option's (choice null) or a choice's, as the main
// text, in Japanese, and in English where the PPD translates the main
// text (null: the main text).
struct TextCase {
  const char* name;
  const char* option;
  const char* choice;
  const char* main;
  const char* japanese;
  const char* english = nullptr;
};

const char* Expected(const TextCase& c) {
  if (kJapanese) {
    return c.japanese;
  }
  return kEnglish && c.english != nullptr ? c.english : c.main;
}

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class QX210PpdLocalized : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    ppd_.reset(ppdOpenFile(kPpdPath.c_str()));
    ASSERT_NE(ppd_, nullptr);
    ASSERT_EQ(ppdLocalize(ppd_.get()), 0);
  }
  qxtest::PPDPointer ppd_;
};

TEST_P(QX210PpdLocalized, TextIsInTheProcessLanguage) {
  const TextCase& c = GetParam();
  ppd_option_t* option = ppdFindOption(ppd_.get(), c.option);
  ASSERT_NE(option, nullptr) << c.option;
  const char* text = option->text;
  if (c.choice != nullptr) {
    ppd_choice_t* choice = ppdFindChoice(option, c.choice);
    ASSERT_NE(choice, nullptr) << c.choice;
    text = choice->text;
  }
  EXPECT_STREQ(text, Expected(c));
}

// The panels' options first, then the others' main texts.
const TextCase kTextCases[] = {
    {"JobAccount", "OVJobAccount", nullptr, "Job Accounting", "部門管理"},
    {"JobAccountOn", "OVJobAccount", "True", "On", "オン"},
    {"JobAccountOff", "OVJobAccount", "False", "Off", "オフ"},
    {"PrintMode", "OVPrintMode", nullptr, "Print Mode", "印刷モード"},
    {"PrintModePrint", "OVPrintMode", "Print", "Print", "通常印刷"},
    {"PrintModeStore", "OVPrintMode", "Store", "Store", "保存"},
    {"PrintModeHold", "OVPrintMode", "Hold", "Hold", "保留"},
    {"PrintModeSecure", "OVPrintMode", "Secure", "Secure Print", "セキュリティ印刷"},
    {"PrintModeProof", "OVPrintMode", "Proof", "Proof and Hold", "試し印刷して保留"},
    {"DuplicateJob", "OVDuplicateJob", nullptr, "Keep Duplicate Held Jobs", "重複した保留ジョブを残す"},
    {"DuplicateJobOn", "OVDuplicateJob", "True", "On", "オン"},
    {"DuplicateJobOff", "OVDuplicateJob", "False", "Off", "オフ"},
    {"Brightness", "OVBrightness", "-3", "-3 (Darkest)", "-3 (最も暗く)"},
    {"Contrast", "OVContrast", "0", "0 (Normal)", "0 (標準)"},
    {"EconoMode", "OVEconoMode", nullptr, "Toner Saving", "トナー節約"},
    {"UserName", "OVUserName", nullptr, "User Name", "ユーザー名"},
    {"UserNameNone", "OVUserName", "None", "None", "なし"},
    {"SectionName", "OVSectionName", nullptr, "Department", "部門名"},
    {"SecureKey", "OVSecureKey", nullptr, "Secure Print Key", "暗証番号"},
    // No text for the key's "None", which GTK shows in the key's masked
    // entry: an untouched entry is empty. Without a translation libcups
    // gives the choice's name.
    {"SecureKeyNone", "OVSecureKey", "None", "None", "", ""},
    {"PageSize", "PageSize", "B5", "JIS B5", "B5 (JIS)"},
    {"Resolution", "Resolution", nullptr, "Resolution", "解像度"},
};

INSTANTIATE_TEST_SUITE_P(QX210, QX210PpdLocalized, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QX210PpdLocalized, GroupsAreLocalizedToo) {
  const char* expected[][2] = {
      {"OVJobAccounting", kJapanese ? "部門管理" : "Job Accounting"},
      {"OVSecurePrint", kJapanese ? "セキュリティ印刷" : "Secure Print"},
      {"OVImageQuality", kJapanese ? "画質" : "Image Quality"},
  };
  for (const auto& [name, text] : expected) {
    const ppd_group_t* found = nullptr;
    for (int g = 0; g < ppd_->num_groups; ++g) {
      if (std::string_view(ppd_->groups[g].name) == name) {
        found = &ppd_->groups[g];
      }
    }
    ASSERT_NE(found, nullptr) << name;
    EXPECT_STREQ(found->text, text) << name;
  }
}

// The text entry that a dialog shows beside the custom choice is named by
// the custom parameter's text.
TEST_F(QX210PpdLocalized, CustomParametersAreLocalized) {
  const char* expected[][2] = {
      {"OVUserName", kJapanese ? "ユーザー名" : "User Name"},
      {"OVSectionName", kJapanese ? "部門名" : "Department"},
      {"OVSecureKey", kJapanese ? "暗証番号" : "Secure Print Key"},
  };
  for (const auto& [keyword, text] : expected) {
    ppd_coption_t* custom = ppdFindCustomOption(ppd_.get(), keyword);
    ASSERT_NE(custom, nullptr) << keyword;
    ppd_cparam_t* param = ppdFirstCustomParam(custom);
    ASSERT_NE(param, nullptr) << keyword;
    EXPECT_STREQ(param->text, text) << keyword;
  }
}

// Localizing leaves what the panels and the filter match on alone.
TEST_F(QX210PpdLocalized, KeywordsAndDefaultsStay) {
  ppd_option_t* mode = ppdFindOption(ppd_.get(), "OVPrintMode");
  ASSERT_NE(mode, nullptr);
  EXPECT_STREQ(mode->defchoice, "Print");
  ASSERT_EQ(mode->num_choices, 5);
  EXPECT_STREQ(mode->choices[3].choice, "Secure");
  EXPECT_STREQ(ppd_->lang_encoding, "UTF-8");
}

}  // namespace
