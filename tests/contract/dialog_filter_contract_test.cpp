// The contract between the print dialog's panels and the filter. The two
// share no code: the panels write print settings, which reach the filter as
// CUPS job options. This test compiles both sides' names and coders side by
// side and holds them to each other:
//   - every option the panels write is an option the filter reads, compared
//     as CUPS compares option names (without regard to case);
//   - what the panels store as values (check box choices, print modes,
//     encoded credentials) is what the filter looks for and decodes;
//   - the core's credential coder and the filter's agree on everything the
//     panels write, and where the two decoders differ (outside the format)
//     both rules stay as they are, since stored settings files and spooled
//     jobs were written under them.
#include <cups/cups.h>
#include <cups/ppd.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Foundation.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "pdecore/Constants.h"
#include "pdecore/ControlConstants.h"
#include "pdecore/CredentialBytes.h"
#include "pdecore/CredentialStrings.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/CredentialCoding.h"
#include "tarnfilter/JobOptions.h"
#include "qxtest/DialogJob.h"
#include "qxtest/PPD.h"
#include "qxtest/PlugIn.h"
#include "qxtest/Strings.h"

namespace {

using qxtest::Str;

// One option the panels write: its name as the core spells it, and the name
// the filter reads it by.
struct OptionName {
  const char* dialog;
  const char* filter;
};

// Every option the panels write and the filter reads. The secure key is
// spelled "secureKey" by the core (the settings it writes carry that
// spelling) and "SecureKey" by the filter: they meet because CUPS compares
// option names without regard to case, so neither spelling has to change.
constexpr OptionName kOptionNames[] = {
    {kPPDKeywordJobAccount, tarnfilter::kOptJobAccount},       // the check box
    {kOVSettingsKeyUserName, tarnfilter::kOptUserName},        // a credential
    {kOVSettingsKeySectionName, tarnfilter::kOptSectionName},  // a credential
    {kPPDKeywordPrintMode, tarnfilter::kOptPrintMode},         // the pop-up
    {kOVSettingsKeySecureKey, tarnfilter::kOptSecureKey},      // a credential
    {kPPDKeywordDuplicateJob, tarnfilter::kOptDuplicateJob},   // the check box
};

// Written by the panels on every refresh: the full name of the user running
// the dialog. The filter reads no login name; it takes the job's owner from
// the printing system's job options or the spooler.
constexpr const char* kWrittenNotRead[] = {kOVSettingsKeyLoginName};

TEST(OptionNames, EveryNameTheDialogWritesFindsTheFiltersOption) {
  for (const OptionName& name : kOptionNames) {
    EXPECT_EQ(strcasecmp(name.dialog, name.filter), 0) << name.dialog << " / " << name.filter;
    // And through libcups itself, as the filter looks its options up.
    cups_option_t* options = nullptr;
    const int count = cupsAddOption(name.dialog, "value", 0, &options);
    EXPECT_STREQ(cupsGetOption(name.filter, count, options), "value") << name.dialog;
    cupsFreeOptions(count, options);
  }
}

// The check box's stored choices and the PPD's print modes, as the filter
// compares them (without regard to case).
TEST(OptionValues, CheckBoxChoicesAndPrintModesAreTheFiltersWords) {
  EXPECT_EQ(strcasecmp(kCheckBoxValueOn, tarnfilter::kValueTrue), 0);
  EXPECT_NE(strcasecmp(kCheckBoxValueOff, tarnfilter::kValueTrue), 0);

  const qxtest::PPDPointer ppd = qxtest::OpenMarkedPPD(qxtest::ShippedPPDPath());
  ASSERT_NE(ppd, nullptr);
  const ppd_option_t* mode = ppdFindOption(ppd.get(), kPPDKeywordPrintMode);
  ASSERT_NE(mode, nullptr);
  const std::vector<const char*> filterModes{tarnfilter::kModePrint, tarnfilter::kModeSecure, tarnfilter::kModeStore,
                                             tarnfilter::kModeHold, tarnfilter::kModeProof};
  for (int i = 0; i < mode->num_choices; ++i) {
    const char* choice = mode->choices[i].choice;
    EXPECT_TRUE(std::any_of(filterModes.begin(), filterModes.end(),
                            [&](const char* word) { return strcasecmp(word, choice) == 0; }))
        << choice << " is a print mode the filter does not know";
  }
}

// The plug-in object of the named built bundle, loaded as the dialog loads
// it and initialised; null when it does not load.
CFRef<PDEPlugIn*> LoadPlugIn(const char* name) {
  return qxtest::LoadPlugIn(std::string(QX_PLUGIN_BUILD_DIR) + "/" + name + ".plugin");
}

// The names of the job options the print settings give.
std::set<std::string> JobOptionNames(int count, const cups_option_t* options) {
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) names.insert(options[i].name);
  return names;
}

// The filter's decoding of an option's value, as its job header does it.
std::string FilterDecoded(const char* name, int count, cups_option_t* options) {
  const char* value = cupsGetOption(name, count, options);
  if (value == nullptr) return "(absent)";
  return tarnfilter::DecodeCredential(value);
}

// Both bundles loaded as the dialog loads them, every entry filled through
// the dialog's own calls, Print: the job options the printing system makes
// of the print settings are exactly the table's and the login name, and the
// filter finds each value it looks for where it looks for it.
TEST(DialogWrites, OnlyOptionsTheFilterReadsWithValuesItReadsBack) {
  const CFRef<PDEPlugIn*> jobAccount = LoadPlugIn("jobaccount-panel");
  const CFRef<PDEPlugIn*> security = LoadPlugIn("security-panel");
  ASSERT_TRUE(jobAccount && security);
  const qxtest::PPDPointer ppd = qxtest::OpenMarkedPPD(qxtest::ShippedPPDPath());
  ASSERT_NE(ppd, nullptr);
  const qxtest::DialogJob dialog(ppd.get(), qxtest::JobPrinter{.papersFromPPD = true});

  int count = 0;
  cups_option_t* options = nullptr;
  PMPrintSettingsCopyJobOptions(dialog.settings(), &count, &options);
  const std::set<std::string> before = JobOptionNames(count, options);
  cupsFreeOptions(count, options);

  std::vector<CFRef<CFArrayRef>> lists{jobAccount->PDEPanelsForType(kPDEPrintDialogType, dialog.callback()),
                                       security->PDEPanelsForType(kPDEPrintDialogType, dialog.callback())};
  std::vector<PDEPanel*> panels;
  for (const CFRef<CFArrayRef>& list : lists) {
    ASSERT_EQ(CFArrayGetCount(list.get()), 1);
    auto* object = const_cast<CFObject*>(static_cast<const CFObject*>(CFArrayGetValueAtIndex(list.get(), 0)));
    panels.push_back(dynamic_cast<PDEPanel*>(object));
  }
  // Each panel takes the changes it has a row for, in this order: the
  // entries are enabled by the choices before them.
  const std::pair<const char*, const char*> changes[] = {
      {kPPDKeywordJobAccount, kCheckBoxValueOn}, {"UserName", "alice"},  {"SectionName", "Sales"},
      {kPPDKeywordPrintMode, "Secure"},          {"SecurePass", "1234"}, {kPPDKeywordDuplicateJob, kCheckBoxValueOn},
  };
  for (const auto& [key, value] : changes) {
    for (PDEPanel* panel : panels) panel->PPDOptionKeyValueDidChange(Str(key).get(), Str(value).get());
  }
  for (PDEPanel* panel : panels) ASSERT_TRUE(panel->shouldPrint());

  PMPrintSettingsCopyJobOptions(dialog.settings(), &count, &options);
  std::set<std::string> written;
  for (const std::string& name : JobOptionNames(count, options)) {
    if (!before.contains(name)) written.insert(name);
  }
  std::set<std::string> contract(std::begin(kWrittenNotRead), std::end(kWrittenNotRead));
  for (const OptionName& name : kOptionNames) contract.insert(name.dialog);
  EXPECT_EQ(written, contract);

  EXPECT_TRUE(tarnfilter::OptionIs(tarnfilter::kOptJobAccount, tarnfilter::kValueTrue, count, options));
  EXPECT_TRUE(tarnfilter::OptionIs(tarnfilter::kOptPrintMode, tarnfilter::kModeSecure, count, options));
  EXPECT_TRUE(tarnfilter::OptionIs(tarnfilter::kOptDuplicateJob, tarnfilter::kValueTrue, count, options));
  EXPECT_EQ(FilterDecoded(tarnfilter::kOptUserName, count, options), "alice");
  EXPECT_EQ(FilterDecoded(tarnfilter::kOptSectionName, count, options), "Sales");
  EXPECT_EQ(FilterDecoded(tarnfilter::kOptSecureKey, count, options), "1234");
  cupsFreeOptions(count, options);
}

// Texts as the panels may store them: the core's encoder writes the digits,
// the filter's decoder reads them back to the same UTF-8 bytes, and the
// filter's encoder writes the same digits.
struct TextCase {
  const char* name;
  std::string utf8;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class CodersAgree : public testing::TestWithParam<TextCase> {};

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST_P(CodersAgree, TheFilterDecodesWhatTheCoreEncodes) {
  const TextCase& c = GetParam();
  const CFRef<CFStringRef> text = Str(c.utf8);
  ASSERT_TRUE(text);
  const auto encoded = CFRef<CFStringRef>::adopt(OVCFStringEncode(text.get()));
  ASSERT_TRUE(encoded);
  const std::string digits = CFStringToStdString(encoded.get());
  EXPECT_EQ(digits.size(), 2 * c.utf8.size());
  tarnfilter::DecodeBuffer decoded{};
  tarnfilter::OVCStringDecode(digits.c_str(), &decoded);
  EXPECT_EQ(std::string(decoded.data()), c.utf8);
  // The filter writes the credentials it takes from elsewhere (IPP
  // attributes, the PPD's text options) with its own encoder: the same
  // digits.
  EXPECT_EQ(tarnfilter::EncodeCredential(c.utf8), digits);
}

INSTANTIATE_TEST_SUITE_P(Contract, CodersAgree,
                         testing::ValuesIn(std::initializer_list<TextCase>{
                             {"Ascii", "alice"},
                             {"Empty", ""},
                             {"Digits", "0123456789"},
                             {"EveryPrintableAscii", " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~AZaz"},
                             {"Latin", "Zo\xC3\xAB M\xC3\xBCller"},
                             {"Japanese", "\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E"},
                             {"OutsideTheBasicPlane", "\xF0\x9F\x96\xA8 print"},
                             {"LongestText", std::string(255, 'k')},
                             {"LongestMultibyte", Repeated("\xE3\x81\x82", 85)},
                         }),
                         [](const auto& info) { return info.param.name; });

// Every byte value, as the byte-level coders see it: the core's digits read
// back by the filter. (A NUL byte only ends a C string; it has no text.)
TEST(CodersAgree, EveryByteValue) {
  std::string bytes;
  for (int value = 1; value < 256; ++value) bytes += static_cast<char>(value);
  std::string digits(2 * bytes.size() + 1, '\0');
  ASSERT_EQ(OVCStringEncodeMFP(bytes.data(), digits.data(), static_cast<int32_t>(bytes.size())),
            static_cast<int32_t>(2 * bytes.size()));
  tarnfilter::DecodeBuffer decoded{};
  tarnfilter::OVCStringDecode(digits.c_str(), &decoded);
  EXPECT_EQ(std::string(decoded.data()), bytes);
}

// Where the two decoders part: input the panels never write. The core's
// rule takes every character's code as it stands (less 0x30 up to "@",
// less 0x37 above) and decodes a lone last digit against a terminator; the
// filter's reads "a"-"f" as "A"-"F" and drops a lone last digit. Both rules
// stay: values typed by hand into settings files or job options
// ("lp -o orvanta.printers.QX210.userName=616c696365") were stored and
// printed under them, and neither side may start reading them otherwise.
struct DecoderCase {
  const char* name;
  std::string digits;
  std::string core;    // OVCStringDecodeMFP
  std::string filter;  // tarnfilter::OVCStringDecode
};

void PrintTo(const DecoderCase& c, std::ostream* os) { *os << c.name; }

class DecodersDiffer : public testing::TestWithParam<DecoderCase> {};

TEST_P(DecodersDiffer, EachKeepsItsRule) {
  const DecoderCase& c = GetParam();
  std::string core(c.digits.size() / 2 + 2, '#');
  const int32_t bytes = OVCStringDecodeMFP(c.digits.data(), core.data(), static_cast<int32_t>(c.digits.size()));
  core.resize(static_cast<size_t>(bytes));
  EXPECT_EQ(core, c.core) << "core";
  tarnfilter::DecodeBuffer filter{};
  tarnfilter::OVCStringDecode(c.digits.c_str(), &filter);
  EXPECT_EQ(std::string(filter.data()), c.filter) << "filter";
}

INSTANTIATE_TEST_SUITE_P(
    Contract, DecodersDiffer,
    testing::ValuesIn(std::initializer_list<DecoderCase>{
        // What the panels write: both read it alike.
        {"UpperCaseDigits", "4A4B", "JK", "JK"},
        // Lower-case digits: the core takes "a" as 0x61 - 0x37 = 42.
        {"LowerCaseDigits", "4a4b", "jk", "JK"},
        {"LowerCaseFF", "ff", std::string(1, static_cast<char>((0x2F * 16 + 0x2F) & 0xFF)), "\xFF"},
        // A lone last digit: the core pairs it with the terminator's value.
        {"LoneLastDigit", "414", std::string("A") + static_cast<char>((4 * 16 - 0x30) & 0xFF), "A"},
        // Other characters take their code on both sides.
        {"StrayCharacters", "G1", "\x01", "\x01"},
    }),
    [](const auto& info) { return info.param.name; });

// The string-level decoders' limits: the core reads back at most 255
// digits, the filter up to its buffer. The panels' entries (63, 32 and 4
// characters of at most one byte) stay far below both.
TEST(DecodersDiffer, TheCoreReadsFewerDigitsThanTheFilter) {
  const std::string digits(256, '4');
  const CFRef<CFStringRef> encoded = Str(digits);
  EXPECT_FALSE(CFRef<CFStringRef>::adopt(OVCFStringDecode(encoded.get())));
  tarnfilter::DecodeBuffer filter{};
  tarnfilter::OVCStringDecode(digits.c_str(), &filter);
  EXPECT_EQ(std::string(filter.data()), std::string(128, 'D'));
}

}  // namespace
