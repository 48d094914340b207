// `check`'s findings from a configuration and the queues, one table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CupsdConf.h"
#include "Findings.h"

namespace admintest {
namespace {

using qx210admin::QueueFacts;

// CUPS's stock default policy, with and without reads that authenticate.
const std::string kReads = "  <Limit Get-Job-Attributes Get-Jobs>\n    AuthType Default\n    Require valid-user\n  </Limit>\n";
// The limits go ahead of <Limit All> in the default policy. LogDebugHistory is left out, and the
// table expects that to be reported as 200.
std::string Stock(const std::string& limits) {
  return "LogLevel warn\nPageLogFormat\n<Policy default>\n  JobPrivateAccess default\n  JobPrivateValues default\n" +
         limits + "  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
}
const std::string kOpen = Stock("");
const std::string kStock = Stock(kReads);
// Names only the default policy, so any other policy in conf stays as written: in
// EachQueueItsPolicy queue b, under "open", is still reported.
std::string On(const std::string& conf) { return qx210admin::PrivacyOn(conf, {"default"}); }

// An entry in findings is only the start of the expected line, so the wording after it can change
// freely. An empty list means that nothing may be reported.
struct CheckCase {
  const char* name;
  std::string conf;
  std::vector<QueueFacts> queues;
  // One "SUBJECT: words" for each finding, in order.
  std::vector<std::string> findings;
};

// Both flags are off here; SharedAndKeyDefault turns both on and expects one more finding for
// each.
const QueueFacts kQueue{"q", "default", false, false};
const std::string kExposed = "q: other users read";
const std::string kUnauthenticated = "q: any user who gives a job's owner";

// Built before main from the constants above, which must stay defined ahead of it in this file.
// StockPolicy gives three findings; PrivacyOn takes away the first and the third, and only reads
// that authenticate take away the second. NoPolicyBlockAtAll and AccessAll set LogDebugHistory 0
// to keep the scheduler's finding out of their lists. With no queue even kOpen gives nothing.
const std::vector<CheckCase> kCheckCases = {
    {"StockPolicy", kOpen, {kQueue}, {kExposed, kUnauthenticated, "scheduler: LogDebugHistory 200"}},
    {"PrivacyOnReadsOpen", On(kOpen), {kQueue}, {kUnauthenticated}},
    {"PrivacyOnReadsAuthenticated", On(kStock), {kQueue}, {}},
    {"ReadsAuthenticatedByLimitAll",
     On("<Policy default>\n  <Limit All>\n    AuthType Basic\n    Require valid-user\n  </Limit>\n</Policy>\n"),
     {kQueue}, {}},
    {"OnlyGetJobsAuthenticated",
     On(Stock("  <Limit Get-Jobs>\n    AuthType Default\n    Require valid-user\n  </Limit>\n")), {kQueue},
     {kUnauthenticated}},
    {"NoAuthenticationToDefaultTo", On("DefaultAuthType None\n" + kStock), {kQueue}, {kUnauthenticated}},
    {"DebugLog", On(kStock + "LogLevel debug2\n"), {kQueue}, {"scheduler: LogLevel debug2"}},
    {"SharedAndKeyDefault", On(kStock), {{"q", "default", true, true}},
     {"q: it is shared", "q: a secure print key is its default"}},
    {"AccessAll",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues all\n</Policy>\n", {kQueue},
     {"q: every user reads"}},
    {"UnknownPolicyIsTheDefault", On(kStock), {{"q", "gone", false, false}}, {}},
    {"NoPolicyBlockAtAll", "LogDebugHistory 0\n", {kQueue}, {kExposed, kUnauthenticated}},
    {"EachQueueItsPolicy", On(kStock + "<Policy open>\n" + kReads + "</Policy>\n"),
     {{"a", "default", false, false}, {"b", "open", false, false}}, {"b: other users read"}},
    {"NoQueue", kOpen, {}, {}},
    {"PageLogStandardItems", On(kStock + "PageLogFormat %p %u %j %T %P %C %{job-billing} %{job-name}\n"), {kQueue},
     {"scheduler: PageLogFormat writes job-billing of every job"}},
    {"PageLogOfTheAdministrator", On(kStock + "PageLogFormat %u %{OVUserName} %{job-name}\n"), {kQueue},
     {"scheduler: PageLogFormat writes OVUserName of every job"}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CheckCase's namespace;
// without it a failure would show the object's raw bytes.
void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }

class CheckFindings : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFindings, OneLineEachWithItsRemedy) {
  const auto findings = qx210admin::FindExposures(qx210admin::ReadFacts(GetParam().conf), GetParam().queues);
  // Has to stop the test on a mismatch, since the loop indexes the expected list by the position
  // of the actual finding.
  ASSERT_EQ(findings.size(), GetParam().findings.size());
  for (std::size_t index = 0; index < findings.size(); ++index) {
    const std::string line = qx210admin::FindingLine(findings[index]);
    EXPECT_TRUE(line.starts_with(GetParam().findings[index])) << line;
    EXPECT_NE(line.find(" Remedy: "), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

// The case's name becomes part of the test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Configurations, CheckFindings, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace admintest
