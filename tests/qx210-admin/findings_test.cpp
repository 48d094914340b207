// `check`'s findings from a configuration and the queues, one table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CupsdConf.h"
#include "Findings.h"

namespace admintest {
namespace {

using qx210admin::QueueFacts;

const std::string kStock =
    "LogLevel warn\nPageLogFormat\n<Policy default>\n  JobPrivateAccess default\n  JobPrivateValues default\n</Policy>\n";

struct CheckCase {
  const char* name;
  std::string conf;
  std::vector<QueueFacts> queues;
  // One "SUBJECT: words" for each finding, in order.
  std::vector<std::string> findings;
};

const std::vector<CheckCase> kCheckCases = {
    {"StockPolicy", kStock, {{"q", "default", false, false}},
     {"q: other users read", "scheduler: LogDebugHistory 200"}},
    {"PrivacyOn", qx210admin::PrivacyOn(kStock, {"default"}), {{"q", "default", false, false}}, {}},
    {"DebugLog", qx210admin::PrivacyOn(kStock + "LogLevel debug2\n", {"default"}),
     {{"q", "default", false, false}}, {"scheduler: LogLevel debug2"}},
    {"SharedAndKeyDefault", qx210admin::PrivacyOn(kStock, {"default"}), {{"q", "default", true, true}},
     {"q: it is shared", "q: a secure print key is its default"}},
    {"AccessAll",
     "LogDebugHistory 0\n<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues all\n</Policy>\n",
     {{"q", "default", false, false}}, {"q: every user reads"}},
    {"UnknownPolicyIsTheDefault", qx210admin::PrivacyOn(kStock, {"default"}), {{"q", "gone", false, false}}, {}},
    {"NoPolicyBlockAtAll", "LogDebugHistory 0\n", {{"q", "default", false, false}}, {"q: other users read"}},
    {"EachQueueItsPolicy", qx210admin::PrivacyOn(kStock + "<Policy open>\n</Policy>\n", {"default"}),
     {{"a", "default", false, false}, {"b", "open", false, false}}, {"b: other users read"}},
    {"NoQueue", kStock, {}, {}},
    {"PageLogStandardItems",
     qx210admin::PrivacyOn(kStock + "PageLogFormat %p %u %j %T %P %C %{job-billing} %{job-name}\n", {"default"}),
     {{"q", "default", false, false}}, {"scheduler: PageLogFormat writes job-billing of every job"}},
    {"PageLogOfTheAdministrator",
     qx210admin::PrivacyOn(kStock + "PageLogFormat %u %{OVUserName} %{job-name}\n", {"default"}),
     {{"q", "default", false, false}}, {"scheduler: PageLogFormat writes OVUserName of every job"}},
};

void PrintTo(const CheckCase& check, std::ostream* out) { *out << check.name; }

class CheckFindings : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFindings, OneLineEachWithItsRemedy) {
  const auto findings = qx210admin::FindExposures(qx210admin::ReadFacts(GetParam().conf), GetParam().queues);
  ASSERT_EQ(findings.size(), GetParam().findings.size());
  for (std::size_t index = 0; index < findings.size(); ++index) {
    const std::string line = qx210admin::FindingLine(findings[index]);
    EXPECT_TRUE(line.starts_with(GetParam().findings[index])) << line;
    EXPECT_NE(line.find(" Remedy: "), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Configurations, CheckFindings, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace admintest
