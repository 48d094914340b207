// The cupsd.conf edits of `privacy on|off` on text fixtures, and what a
// policy hides by the scheduler's rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CupsdConf.h"
#include "PrivateValues.h"
#include "pdecore/Constants.h"
#include "tarnfilter/Constants.h"

namespace admintest {
namespace {

using qx210admin::PrivacyOff;
using qx210admin::PrivacyOn;
using qx210admin::ReadFacts;

// The fixtures write @OURS@ for the QX210 values, @DEFAULTS@ for CUPS's
// defaults, @MARK@ for the mark of an added line.
std::string Expand(std::string text) {
  // Generic, so that one lambda takes whatever container each list comes in; it puts one space
  // between values and none at either end, as the edited line must match byte for byte.
  const auto joined = [](auto values) {
    std::string out;
    for (std::string_view value : values) {
      (out += out.empty() ? "" : " ") += value;
    }
    return out;
  };
  const std::vector<std::pair<std::string, std::string>> pieces{
      {"@OURS@", joined(qx210admin::QX210PrivateValues())},
      {"@DEFAULTS@", joined(qx210admin::CupsDefaultPrivateValues())},
      {"@MARK@", std::string{qx210admin::kAddedLineMark}}};
  for (const auto& [name, value] : pieces) {
    // The search goes on behind the inserted value, so a value that held its own placeholder could
    // not loop forever.
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size())) {
      text.replace(at, name.size(), value);
    }
  }
  return text;
}

// Only the expected text goes through Expand; conf is handed to PrivacyOn as it stands, so a
// placeholder there would stay literal.
struct EditCase {
  const char* name;
  std::string conf;
  std::vector<std::string> policies;
  std::string on;  // the file after privacy on
};

// Stands above kEditCases because that table's initializer uses it, and objects in one file are
// initialized in order of definition.
const std::string kLimit = "  <Limit All>\n    Order deny,allow\n  </Limit>\n";

// A block without a JobPrivateValues line gets the defaults written out before ours, since any
// such line ends the implied defaults; a block that has one gets just the values it lacks, on a
// line below. So in ValuesTheAdministratorListedStay the three OV names already there aren't
// repeated. The LogDebugHistory line goes below an existing one, else below LogLevel, else to the
// top. Added lines take the indent of their neighbour and end in a bare newline even in a CRLF
// file. Policy names match regardless of case: office finds Office.
const EditCase kEditCases[] = {
    {"StockDefaultPolicy",
     "LogLevel warn\n<Policy default>\n  JobPrivateAccess default\n  JobPrivateValues default\n" + kLimit + "</Policy>\n",
     {"default"},
     "LogLevel warn\nLogDebugHistory 0 @MARK@\n<Policy default>\n  JobPrivateAccess default\n"
     "  JobPrivateValues default\n  JobPrivateValues @OURS@ @MARK@\n" + kLimit + "</Policy>\n"},
    {"NoValuesLineKeepsTheDefaults",
     "LogDebugHistory 0\n<Policy default>\n\tJobPrivateAccess default\n" + kLimit + "</Policy>\n",
     {"default"},
     "LogDebugHistory 0\n<Policy default>\n\tJobPrivateValues @DEFAULTS@ @OURS@ @MARK@\n\tJobPrivateAccess default\n" +
         kLimit + "</Policy>\n"},
    {"ValuesTheAdministratorListedStay",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues job-name OVSecureKey OVUserName OVSectionName\n</Policy>\n",
     {"default"},
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues job-name OVSecureKey OVUserName OVSectionName\n"
     "  JobPrivateValues orvanta.printers.QX210.secureKey orvanta.printers.QX210.SecureKey "
     "orvanta.printers.QX210.userName orvanta.printers.QX210.sectionName orvanta.printers.QX210.loginName "
     "job-account-id job-accounting-user-id job-billing com.apple.print.JobInfo.PMJobName "
     "com.apple.print.JobInfo.PMJobOwner @MARK@\n</Policy>\n"},
    {"AllIsEnough",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues all\n</Policy>\n",
     {"default"},
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues all\n</Policy>\n"},
    {"NoneThenOurs",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues none\n</Policy>\n",
     {"default"},
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues none\n  JobPrivateValues @OURS@ @MARK@\n</Policy>\n"},
    {"OnlyThePoliciesInUse",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues default\n</Policy>\n"
     "<Policy Office>\n  JobPrivateValues default\n</Policy>\n",
     {"office"},
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues default\n</Policy>\n"
     "<Policy Office>\n  JobPrivateValues default\n  JobPrivateValues @OURS@ @MARK@\n</Policy>\n"},
    {"LaterLogDebugHistoryWins",
     "LogDebugHistory 50\nLogLevel info\n# LogDebugHistory 7\n<Policy default>\n  JobPrivateValues all\n</Policy>\n",
     {"default"},
     "LogDebugHistory 50\nLogDebugHistory 0 @MARK@\nLogLevel info\n# LogDebugHistory 7\n<Policy default>\n"
     "  JobPrivateValues all\n</Policy>\n"},
    {"NoLoggingLinesAtAll",
     "<Policy default>\n  JobPrivateValues all\n</Policy>\n",
     {"default"},
     "LogDebugHistory 0 @MARK@\n<Policy default>\n  JobPrivateValues all\n</Policy>\n"},
    {"LastLineWithoutEnd",
     "<Policy default>\n  JobPrivateValues all\n</Policy>\nLogLevel warn",
     {"default"},
     "<Policy default>\n  JobPrivateValues all\n</Policy>\nLogLevel warn\nLogDebugHistory 0 @MARK@"},
    {"LastLineIsTheHistory",
     "<Policy default>\n  JobPrivateValues all\n</Policy>\nLogDebugHistory 99",
     {"default"},
     "<Policy default>\n  JobPrivateValues all\n</Policy>\nLogDebugHistory 99\nLogDebugHistory 0 @MARK@"},
    {"CommentsAndCrlfStay",
     "LogLevel warn # quiet\r\n<Policy default> # ours\r\n  JobPrivateValues default # stock\r\n</Policy>\r\n",
     {"default"},
     "LogLevel warn # quiet\r\nLogDebugHistory 0 @MARK@\n<Policy default> # ours\r\n"
     "  JobPrivateValues default # stock\r\n  JobPrivateValues @OURS@ @MARK@\n</Policy>\r\n"},
    {"UnknownPolicyChangesNoBlock",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues default\n</Policy>\n",
     {"other"},
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateValues default\n</Policy>\n"},
};

void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

class PrivacyEdit : public ::testing::TestWithParam<EditCase> {};

// The whole file is compared, so a change to any line that was there before fails too.
TEST_P(PrivacyEdit, OnAddsOnlyItsLines) {
  EXPECT_EQ(PrivacyOn(GetParam().conf, GetParam().policies), Expand(GetParam().on));
}

// The second run has to count the values on its own marked lines as listed and see the history at
// 0 already; otherwise each run would add more lines.
TEST_P(PrivacyEdit, OnTwiceChangesNothingMore) {
  const std::string once = PrivacyOn(GetParam().conf, GetParam().policies);
  EXPECT_EQ(PrivacyOn(once, GetParam().policies), once);
}

// For LastLineWithoutEnd, off must also take back the newline that on put after "LogLevel warn",
// as the file ended without one. The second check holds because the fixtures have no marked line.
TEST_P(PrivacyEdit, OffGivesTheFileBackByteForByte) {
  EXPECT_EQ(PrivacyOff(PrivacyOn(GetParam().conf, GetParam().policies)), GetParam().conf);
  EXPECT_EQ(PrivacyOff(GetParam().conf), GetParam().conf);
}

TEST_P(PrivacyEdit, OnHidesOursAndCupsDefaults) {
  const auto facts = ReadFacts(PrivacyOn(GetParam().conf, GetParam().policies));
  // The last line wins: LogDebugHistory 50 followed by the added 0 reads as 0.
  EXPECT_EQ(facts.log_debug_history, "0");
  for (const std::string& name : GetParam().policies) {
    const auto* policy = facts.PolicyFor(name);
    // PolicyFor's answer is used just when it carries the very name asked for; in
    // UnknownPolicyChangesNoBlock no block is called other, so there is nothing to check.
    if (!policy || policy->name != name) {
      continue;
    }
    EXPECT_TRUE(qx210admin::ExposedValues(*policy).empty());
  }
  // Goes over all blocks, edited or not: for each CUPS default value the answer must be the same
  // before and after. With none, job-name was visible and stays so; with no values line it was
  // hidden by default, and would come into view if the new line listed ours alone.
  for (const auto& policy : ReadFacts(GetParam().conf).policies) {
    const auto* after = facts.PolicyFor(policy.name);
    // Must be an ASSERT, as the pointer is dereferenced below.
    ASSERT_NE(after, nullptr);
    for (std::string_view value : qx210admin::CupsDefaultPrivateValues()) {
      EXPECT_EQ(after->Hides(value), policy.Hides(value)) << policy.name << " " << value;
    }
  }
}

// Runs every row through each TEST_P above, so a new row must satisfy all of them and not just the
// expected text.
INSTANTIATE_TEST_SUITE_P(Fixtures, PrivacyEdit, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// A plain TEST may share the fixture's name, because gtest files the parameterized ones under
// Fixtures/PrivacyEdit. Removal goes by the mark, not by place or content: the line inside the
// block lists one value alone, and the last has extra spaces around the mark.
TEST(PrivacyEdit, OffRemovesEveryEarlierAdditionWhereverItSits) {
  const std::string conf = Expand(
      "LogLevel warn\n<Policy default>\n  JobPrivateValues OVSecureKey @MARK@\n</Policy>\n"
      "LogDebugHistory 0   @MARK@   \n");
  EXPECT_EQ(PrivacyOff(conf), "LogLevel warn\n<Policy default>\n</Policy>\n");
}

// What a <Policy> block hides, by the scheduler's rules (checked against
// cupsd 2.4: names matched as written, later lines adding to earlier ones,
// "default" only as the first word, a first sorted name "none" hiding
// nothing).
struct HideCase {
  const char* name;
  // The body of the block; each line needs its own newline, since the closing tag is appended
  // directly.
  std::string lines;
  // Whether OVSecureKey is hidden; the next field says the same for job-name.
  bool hides_key;
  bool hides_job_name;
};

// In NoneThenKey the capital O sorts before the small n, so none isn't the first name and the key
// is hidden, while job-name, listed nowhere, is not. In EscapedHashIsNoComment the escaped hash
// belongs to the word, which makes it job-name#x and not job-name; the second hash starts the
// comment, so the key isn't listed either. AccessAll hides nothing whatever the values say, as
// everyone has access. A values line inside Limit leaves the policy at its defaults.
const HideCase kHideCases[] = {
    {"Default", "JobPrivateValues default\n", false, true},
    {"Nothing", "", false, true},
    {"All", "JobPrivateValues all\n", true, true},
    {"None", "JobPrivateValues none\n", false, false},
    {"NoneThenKey", "JobPrivateValues none\nJobPrivateValues OVSecureKey\n", true, false},
    {"OtherCase", "JobPrivateValues default\nJobPrivateValues ovsecurekey\n", false, true},
    {"DefaultTakesNoMore", "JobPrivateValues default OVSecureKey\n", false, true},
    {"TrailingComment", "JobPrivateValues OVSecureKey # the key\n", true, false},
    {"EscapedHashIsNoComment", "JobPrivateValues job-name\\#x # OVSecureKey\n", false, false},
    {"AccessAll", "JobPrivateAccess all\nJobPrivateValues all\n", false, false},
    {"InsideLimitIsNotThePolicy", "<Limit All>\nJobPrivateValues OVSecureKey\n</Limit>\n", false, true},
};

void PrintTo(const HideCase& hide, std::ostream* out) { *out << hide.name; }

class PolicyHides : public ::testing::TestWithParam<HideCase> {};

TEST_P(PolicyHides, AsTheSchedulerReadsIt) {
  const auto facts = ReadFacts("<Policy default>\n" + GetParam().lines + "</Policy>\n");
  // Checked first, because the lines below index the vector.
  ASSERT_EQ(facts.policies.size(), 1u);
  EXPECT_EQ(facts.policies[0].Hides("OVSecureKey"), GetParam().hides_key);
  EXPECT_EQ(facts.policies[0].Hides("job-name"), GetParam().hides_job_name);
}

INSTANTIATE_TEST_SUITE_P(Lines, PolicyHides, ::testing::ValuesIn(kHideCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// Every option the panels write and every credential the filter reads is
// among the values made private, in the spelling each side uses.
TEST(PrivateValues, CoverThePanelsAndTheFilter) {
  const char* const written[] = {
      kOVSettingsKeyUserName,   kOVSettingsKeySectionName, kOVSettingsKeySecureKey,
      kOVSettingsKeyLoginName,  tarnfilter::kOptUserName,           tarnfilter::kOptSectionName,
      tarnfilter::kOptSecureKey,         tarnfilter::kOptTextUserName,       tarnfilter::kOptTextSectionName,
      tarnfilter::kOptTextSecureKey,     tarnfilter::kOptAccountingUserId,   tarnfilter::kOptAccountId,
      tarnfilter::kOptJobBilling,        tarnfilter::kOptJobName,            tarnfilter::kOptJobOwner,
  };
  const auto values = qx210admin::QX210PrivateValues();
  for (std::string_view name : written) {
    // The comparison is exact, case included, as a name in another case hides nothing (see
    // OtherCase); each spelling therefore needs its own entry in the list.
    EXPECT_NE(std::find(values.begin(), values.end(), name), values.end()) << name;
  }
}

}  // namespace
}  // namespace admintest
