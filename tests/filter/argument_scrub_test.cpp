// The secret option values overwritten in the options argument: every
// form of value that libcups reads, what stays readable, and that no
// value's length shows.
#include "tarnfilter/ArgumentScrub.h"

#include <gtest/gtest.h>

#include <string>

#include "tarnfilter/JobOptions.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

struct ScrubCase {
  const char* name;
  std::string options;
  std::string scrubbed;
};

void PrintTo(const ScrubCase& c, std::ostream* os) { *os << c.name; }

const ScrubCase kScrubCases[] = {
    {"NoSecrets", "OVPrintMode=Secure copies=2", "OVPrintMode=Secure copies=2"},
    {"EverySecretOption",
     "orvanta.printers.QX210.secureKey=31323334 job-password=1234 orvanta.printers.QX210.userName=616263 "
     "orvanta.printers.QX210.sectionName=4445 job-accounting-user-id=alice job-account-id=Sales OVJobAccount=True",
     "orvanta.printers.QX210.secureKey=x job-password=x orvanta.printers.QX210.userName=x "
     "orvanta.printers.QX210.sectionName=x job-accounting-user-id=x job-account-id=x OVJobAccount=True"},
    // The PPD's text options as GTK sends them, and the billing field.
    {"TextOptionsAndBilling",
     "OVSecureKey=Custom.1234 OVUserName=Custom.carol OVSectionName=Dev job-billing=B12 OVPrintMode=Print",
     "OVSecureKey=x OVUserName=x OVSectionName=x job-billing=x OVPrintMode=Print"},
    {"NamesIgnoreCase", "JOB-PASSWORD=1234 Orvanta.Printers.QX210.SECUREKEY=31",
     "JOB-PASSWORD=x Orvanta.Printers.QX210.SECUREKEY=x"},
    {"QuotedValueWithSpaces", "job-account-id='Sales and Marketing' x=1", "job-account-id=x x=1"},
    {"DoubleQuotesAndEscapes", "job-accounting-user-id=\"a \\\" b\" x=1", "job-accounting-user-id=x x=1"},
    {"EscapedSpace", "job-password=12\\ 34 x=1", "job-password=x x=1"},
    {"BracedValue", "job-account-id={a=1 b={2 3}} x=1", "job-account-id=x x=1"},
    // libcups ends a collection at its brace even inside quotes, and then
    // reads the quote to the end.
    {"QuoteInsideBracesAsLibcupsReadsIt", "job-account-id={b='2 }'} x=1", "job-account-id=x"},
    {"SpaceBeforeEquals", "job-password =1234 x=1", "job-password =x x=1"},
    {"UnterminatedQuoteToTheEnd", "job-password='12 x=1", "job-password=x"},
    {"LastOptionAndEmptyValue", "x=1 job-password= job-account-id=S", "x=1 job-password= job-account-id=x"},
    {"NameInsideAnotherValue", "title='see job-password=1234 here' job-password=5678",
     "title='see job-password=1234 here' job-password=x"},
    // A secret that seems to start inside another value but is read as an
    // option of its own.
    {"OptionAfterAPlainValueWithAQuote", "t=ajob-password='b job-password='SE CRET'",
     "t=ajob-password='b job-password=x"},
    {"BareNameStaysReadable", "job-password x=1", "job-password x=1"},
    // A key of four digits and a name of 200 bytes read alike.
    {"LengthsHidden", "job-password=1234 job-account-id=" + std::string(200, 'n') + " x=1",
     "job-password=x job-account-id=x x=1"},
};

class ScrubSecretOptionValuesTest : public ::testing::TestWithParam<ScrubCase> {};

// Each secret value becomes one 'x', whatever its length; the bytes the
// text no longer needs are NUL.
TEST_P(ScrubSecretOptionValuesTest, OverwritesTheValues) {
  std::string text = GetParam().options;
  ScrubSecretOptionValues(text.data());
  const std::string scrubbed = text.c_str();
  EXPECT_EQ(scrubbed, GetParam().scrubbed);
  EXPECT_EQ(text.find_first_not_of('\0', scrubbed.size()), std::string::npos);
}

// Whatever libcups reads from the scrubbed text as a secret option is
// no longer the secret.
TEST_P(ScrubSecretOptionValuesTest, NoSecretLeftForLibcups) {
  std::string text = GetParam().options;
  ScrubSecretOptionValues(text.data());
  JobOptions before(GetParam().options.c_str());
  JobOptions after(text.c_str());
  for (const char* name :
       {"job-password", "orvanta.printers.QX210.secureKey", "job-account-id", "job-accounting-user-id",
        "orvanta.printers.QX210.userName", "OVSecureKey", "OVUserName", "OVSectionName", "job-billing"}) {
    const char* secret = before.Find(name);
    const char* left = after.Find(name);
    if (secret != nullptr && *secret != '\0' && left != nullptr && std::string(secret) != "true") {
      EXPECT_STRNE(left, secret) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FilterScrub, ScrubSecretOptionValuesTest, ::testing::ValuesIn(kScrubCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterScrub, NullIsIgnored) { ScrubSecretOptionValues(nullptr); }

}  // namespace
}  // namespace filtertest
