// What the filter and the print-dialog panels rely on in ppd/QX210.ppd,
// read through libcups the way they read it: the OV options with their
// choices, order and defaults, plain display texts, page sizes paired one to
// one with their page-size records, the custom-size limits, and the UI
// constraints as ppdConflicts resolves them.
//
// libcups' PPD interface is deprecated upstream but complete in 2.4; its
// headers mark every function whatever _PPD_DEPRECATED says, and this test is
// about nothing but that interface.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

#include <cups/ppd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qxtest/PPD.h"

namespace {

const std::string kPpdPath = qxtest::ShippedPPDPath();

// Opens the PPD afresh for every test, with its defaults marked, so marks
// made by one test never reach another.
class QX210Ppd : public ::testing::Test {
 protected:
  void SetUp() override {
    ppd_.reset(ppdOpenFile(kPpdPath.c_str()));
    int line = 0;
    ASSERT_NE(ppd_, nullptr) << kPpdPath << ": " << ppdErrorString(ppdLastError(&line)) << " on line " << line;
    ppdMarkDefaults(ppd_.get());
  }

  ppd_option_t* Option(const char* keyword) const { return ppdFindOption(ppd_.get(), keyword); }

  std::span<const ppd_size_t> Sizes() const { return {ppd_->sizes, static_cast<size_t>(ppd_->num_sizes)}; }

  qxtest::PPDPointer ppd_;
};

std::vector<std::string> ChoiceKeywords(const ppd_option_t& option) {
  std::vector<std::string> keywords;
  for (int i = 0; i < option.num_choices; ++i) {
    keywords.emplace_back(option.choices[i].choice);
  }
  return keywords;
}

// Display texts are printable ASCII: they read the same whatever encoding
// a reader applies (the file declares ISOLatin1, libcups hands the texts
// out as UTF-8, the panels decode some as UTF-8 and some with the PPD's
// encoding).
bool IsPrintableAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) {
      return false;
    }
  }
  return true;
}

// --- The OV options ---------------------------------------------------------

struct OptionCase {
  const char* name;
  const char* keyword;
  ppd_ui_t ui;
  std::vector<std::string> choices;
  const char* defaultChoice;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

// The off choice comes first in the check-box options; the fourth print
// mode is the one that asks for the secure print key. The filter writes
// brightness and contrast keywords into the PJL unchanged and compares econo
// mode with "true". Every default matches what the filter assumes when the
// option is absent, so a job sent without the option prints the same.
const OptionCase kOptionCases[] = {
    {"JobAccount", "OVJobAccount", PPD_UI_BOOLEAN, {"False", "True"}, "False"},
    {"DuplicateJob", "OVDuplicateJob", PPD_UI_BOOLEAN, {"False", "True"}, "False"},
    {"EconoMode", "OVEconoMode", PPD_UI_BOOLEAN, {"False", "True"}, "False"},
    {"PrintMode", "OVPrintMode", PPD_UI_PICKONE, {"Print", "Store", "Hold", "Secure", "Proof"}, "Print"},
    {"Brightness", "OVBrightness", PPD_UI_PICKONE, {"-3", "-2", "-1", "0", "1", "2", "3"}, "0"},
    {"Contrast", "OVContrast", PPD_UI_PICKONE, {"-3", "-2", "-1", "0", "1", "2", "3"}, "0"},
    {"UserName", "OVUserName", PPD_UI_PICKONE, {"None", "Custom"}, "None"},
    {"SectionName", "OVSectionName", PPD_UI_PICKONE, {"None", "Custom"}, "None"},
    {"SecureKey", "OVSecureKey", PPD_UI_PICKONE, {"None", "Custom"}, "None"},
};

class QX210PpdOption : public QX210Ppd, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(QX210PpdOption, HasItsChoicesInOrderWithDefaultAndTexts) {
  const OptionCase& c = GetParam();
  const ppd_option_t* option = Option(c.keyword);
  ASSERT_NE(option, nullptr) << c.keyword;
  EXPECT_EQ(option->ui, c.ui);
  EXPECT_EQ(ChoiceKeywords(*option), c.choices);
  EXPECT_STREQ(option->defchoice, c.defaultChoice);
  EXPECT_STRNE(option->text, "");
  for (int i = 0; i < option->num_choices; ++i) {
    EXPECT_STRNE(option->choices[i].text, "") << option->choices[i].choice;
  }
}

INSTANTIATE_TEST_SUITE_P(OV, QX210PpdOption, ::testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The secure print panel enables the key field by position, not keyword;
// the key only reaches the printer when that position holds "Secure".
TEST_F(QX210Ppd, FourthPrintModeIsSecure) {
  const ppd_option_t* mode = Option("OVPrintMode");
  ASSERT_NE(mode, nullptr);
  ASSERT_GE(mode->num_choices, 4);
  EXPECT_STREQ(mode->choices[3].choice, "Secure");
}

// The text options that dialogs showing the PPD fill (GTK, the CUPS web
// interface): one custom parameter each, in the group where a user looks.
// They are JCL options in a PPD without *JCLBegin, so pstops, which writes
// every other marked option's code into the PostScript, never writes them.
struct TextOptionCase {
  const char* keyword;
  const char* group;
  ppd_cptype_t type;
  int minimum;
  int maximum;
};

void PrintTo(const TextOptionCase& c, std::ostream* os) { *os << c.keyword; }

const TextOptionCase kTextOptionCases[] = {
    {"OVUserName", "OVJobAccounting", PPD_CUSTOM_STRING, 1, 255},
    {"OVSectionName", "OVJobAccounting", PPD_CUSTOM_STRING, 1, 255},
    {"OVSecureKey", "OVSecurePrint", PPD_CUSTOM_PASSCODE, 4, 4},
};

class QX210PpdTextOption : public QX210Ppd, public ::testing::WithParamInterface<TextOptionCase> {};

TEST_P(QX210PpdTextOption, IsAJCLOptionWithOneCustomParameter) {
  const TextOptionCase& c = GetParam();
  const ppd_option_t* option = Option(c.keyword);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->section, PPD_ORDER_JCL);
  EXPECT_EQ(ppd_->jcl_begin, nullptr);
  ppd_group_t* group = nullptr;
  for (int g = 0; g < ppd_->num_groups; ++g) {
    for (int o = 0; o < ppd_->groups[g].num_options; ++o) {
      if (&ppd_->groups[g].options[o] == option) {
        group = &ppd_->groups[g];
      }
    }
  }
  ASSERT_NE(group, nullptr);
  EXPECT_STREQ(group->name, c.group);
  ppd_coption_t* custom = ppdFindCustomOption(ppd_.get(), c.keyword);
  ASSERT_NE(custom, nullptr);
  ppd_cparam_t* param = ppdFirstCustomParam(custom);
  ASSERT_NE(param, nullptr);
  EXPECT_EQ(ppdNextCustomParam(custom), nullptr);
  EXPECT_EQ(param->type, c.type);
  EXPECT_EQ(param->minimum.custom_string, c.minimum);
  EXPECT_EQ(param->maximum.custom_string, c.maximum);
  EXPECT_STRNE(param->text, "");
}

INSTANTIATE_TEST_SUITE_P(OV, QX210PpdTextOption, ::testing::ValuesIn(kTextOptionCases),
                         [](const auto& info) { return std::string(info.param.keyword); });

TEST_F(QX210Ppd, EveryDisplayTextIsPrintableAscii) {
  for (int g = 0; g < ppd_->num_groups; ++g) {
    const ppd_group_t& group = ppd_->groups[g];
    EXPECT_TRUE(IsPrintableAscii(group.text)) << group.name;
    for (int o = 0; o < group.num_options; ++o) {
      const ppd_option_t& option = group.options[o];
      EXPECT_TRUE(IsPrintableAscii(option.text)) << option.keyword;
      for (int i = 0; i < option.num_choices; ++i) {
        EXPECT_TRUE(IsPrintableAscii(option.choices[i].text)) << option.keyword << " " << option.choices[i].choice;
      }
    }
  }
  // libcups converts the declared ISOLatin1 to UTF-8 on load and says so.
  EXPECT_STREQ(ppd_->lang_encoding, "UTF-8");
}

// --- Page sizes -------------------------------------------------------------

struct SizeCase {
  const char* name;
  float width;
  float length;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

// In PPD order; the custom size that libcups adds for CustomPageSize comes
// last, without dimensions of its own.
const SizeCase kSizeCases[] = {
    {"Letter", 612, 792}, {"Legal", 612, 1008}, {"Executive", 522, 756}, {"A4", 595, 842},
    {"A5", 420, 595},     {"B5", 516, 729},     {"Env10", 297, 684},     {"EnvMonarch", 279, 540},
    {"EnvDL", 312, 624},  {"EnvC5", 459, 649},  {"Custom", 0, 0},
};
constexpr float kMargin = 12;  // unprintable edge, as HWMargins says

// The dialog pairs the n-th PageSize choice with the n-th page-size record
// by position, not by name.
TEST_F(QX210Ppd, PageSizeChoicesPairWithPageSizeRecordsInOrder) {
  const ppd_option_t* pageSize = Option("PageSize");
  const ppd_option_t* pageRegion = Option("PageRegion");
  ASSERT_NE(pageSize, nullptr);
  ASSERT_NE(pageRegion, nullptr);
  std::vector<std::string> expected;
  for (const SizeCase& c : kSizeCases) {
    expected.emplace_back(c.name);
  }
  std::vector<std::string> records;
  for (const ppd_size_t& size : Sizes()) {
    records.emplace_back(size.name);
  }
  EXPECT_EQ(records, expected);
  EXPECT_EQ(ChoiceKeywords(*pageSize), expected);
  EXPECT_EQ(ChoiceKeywords(*pageRegion), expected);
  EXPECT_STREQ(pageSize->defchoice, "Letter");
}

class QX210PpdSize : public QX210Ppd, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(QX210PpdSize, HasItsDimensionsAndImageableArea) {
  const SizeCase& c = GetParam();
  const auto sizes = Sizes();
  const auto size = std::find_if(sizes.begin(), sizes.end(),
                                 [&c](const ppd_size_t& s) { return std::string_view(s.name) == c.name; });
  ASSERT_NE(size, sizes.end());
  EXPECT_EQ(size->width, c.width);
  EXPECT_EQ(size->length, c.length);
  if (c.width == 0) {
    return;
  }
  EXPECT_EQ(size->left, kMargin);
  EXPECT_EQ(size->bottom, kMargin);
  EXPECT_EQ(size->right, c.width - kMargin);
  EXPECT_EQ(size->top, c.length - kMargin);
}

INSTANTIATE_TEST_SUITE_P(Sizes, QX210PpdSize, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Custom sizes from 3 x 5 inches up to the largest paper the engine takes.
TEST_F(QX210Ppd, CustomSizeLimits) {
  EXPECT_EQ(ppd_->variable_sizes, 1);
  EXPECT_EQ(ppd_->custom_min[0], 216);
  EXPECT_EQ(ppd_->custom_min[1], 360);
  EXPECT_EQ(ppd_->custom_max[0], 612);
  EXPECT_EQ(ppd_->custom_max[1], 1008);
  for (float margin : ppd_->custom_margins) {
    EXPECT_EQ(margin, kMargin);
  }
}

// --- UI constraints ---------------------------------------------------------

struct ConflictCase {
  const char* name;
  const char* printMode;
  const char* duplicateJob;
  bool conflict;
};

void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }

// Keeping duplicate held jobs means nothing when the job is printed at once.
const ConflictCase kConflictCases[] = {
    {"PrintKeepDuplicates", "Print", "True", true},       {"PrintDeleteDuplicates", "Print", "False", false},
    {"StoreKeepDuplicates", "Store", "True", false},      {"HoldKeepDuplicates", "Hold", "True", false},
    {"SecureKeepDuplicates", "Secure", "True", false},    {"ProofKeepDuplicates", "Proof", "True", false},
    {"SecureDeleteDuplicates", "Secure", "False", false},
};

class QX210PpdConflict : public QX210Ppd, public ::testing::WithParamInterface<ConflictCase> {};

TEST_P(QX210PpdConflict, ResolvesAsIntended) {
  const ConflictCase& c = GetParam();
  ppdMarkOption(ppd_.get(), "OVPrintMode", c.printMode);
  ppdMarkOption(ppd_.get(), "OVDuplicateJob", c.duplicateJob);
  EXPECT_EQ(ppdConflicts(ppd_.get()) > 0, c.conflict);
  EXPECT_EQ(Option("OVPrintMode")->conflicted != 0, c.conflict);
  EXPECT_EQ(Option("OVDuplicateJob")->conflicted != 0, c.conflict);
}

INSTANTIATE_TEST_SUITE_P(PrintModeDuplicates, QX210PpdConflict, ::testing::ValuesIn(kConflictCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QX210Ppd, DefaultsDoNotConflict) { EXPECT_EQ(ppdConflicts(ppd_.get()), 0); }

// The panels apply a constraint only from option1 to option2, so each one
// comes with its reverse; and each names choices that exist, or it would
// silently constrain nothing.
TEST_F(QX210Ppd, EveryConstraintNamesRealChoicesAndHasItsReverse) {
  ASSERT_GT(ppd_->num_consts, 0);
  const std::span<const ppd_const_t> consts(ppd_->consts, static_cast<size_t>(ppd_->num_consts));
  for (const ppd_const_t& c : consts) {
    SCOPED_TRACE(std::string(c.option1) + " " + c.choice1 + " / " + c.option2 + " " + c.choice2);
    ppd_option_t* option1 = Option(c.option1);
    ppd_option_t* option2 = Option(c.option2);
    ASSERT_NE(option1, nullptr);
    ASSERT_NE(option2, nullptr);
    EXPECT_NE(ppdFindChoice(option1, c.choice1), nullptr);
    EXPECT_NE(ppdFindChoice(option2, c.choice2), nullptr);
    const auto isReverse = [&c](const ppd_const_t& r) {
      return std::string_view(r.option1) == c.option2 && std::string_view(r.choice1) == c.choice2 &&
             std::string_view(r.option2) == c.option1 && std::string_view(r.choice2) == c.choice1;
    };
    EXPECT_TRUE(std::any_of(consts.begin(), consts.end(), isReverse));
  }
}

}  // namespace
