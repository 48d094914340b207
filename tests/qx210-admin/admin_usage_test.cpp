// qx210-admin's command line: what it refuses before it reaches any
// scheduler, and its exit statuses as --help, the manual page and the
// README list them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Admin.h"

namespace admintest {
namespace {

using qx210admin::ExitStatus;
using qx210admin::RunAdmin;

// The name becomes the end of the gtest test name, so it must be unique in the table and made of
// letters, digits or underscores.
struct UsageCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* said;  // on standard error
};

const UsageCase kUsageCases[] = {
    {"NoCommand", {}, "say privacy on, privacy off or check"},
    {"PrivacyAlone", {"privacy"}, "say privacy on, privacy off or check"},
    {"PrivacyMaybe", {"privacy", "maybe"}, "say privacy on, privacy off or check"},
    {"CheckWithMore", {"check", "now"}, "say privacy on, privacy off or check"},
    {"UnknownOption", {"--force", "check"}, "unknown option --force"},
    {"WaitWithoutValue", {"check", "--wait"}, "--wait needs a value"},
    {"WaitZero", {"--wait", "0", "check"}, "--wait wants a whole number of seconds above 0"},
    {"WaitNotANumber", {"--wait", "9s", "check"}, "--wait wants a whole number of seconds above 0"},
    {"QueueWithoutValue", {"check", "--queue"}, "--queue needs a value"},
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of UsageCase;
// without it a failure shows the raw bytes of the struct.
void PrintTo(const UsageCase& usage, std::ostream* out) { *out << usage.name; }

class AdminUsage : public ::testing::TestWithParam<UsageCase> {};

// A refusal leaves standard output empty and puts both the reason and the hint on standard error.
// Both are looked for as parts of the text, so other words may stand around them.
TEST_P(AdminUsage, RefusedWithStatus2) {
  std::ostringstream out, err;
  EXPECT_EQ(RunAdmin(GetParam().arguments, out, err), ExitStatus::kUsage);
  EXPECT_NE(err.str().find(GetParam().said), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("Try 'qx210-admin --help'."), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, AdminUsage, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// A file that can't be opened gives an empty string; the caller's find then returns npos and its
// substr throws std::out_of_range, which fails the test.
std::string FileText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The statuses a text lists, each as it matches PATTERN's first group.
std::set<int> Statuses(const std::string& text, const std::regex& pattern) {
  std::set<int> statuses;
  for (std::sregex_iterator at(text.begin(), text.end(), pattern), end; at != end; ++at) {
    // The set drops order and repeats, so a status listed twice still passes.
    statuses.insert(std::stoi((*at)[1]));
  }
  return statuses;
}

TEST(AdminUsage, HelpManualPageAndReadmeListTheSameStatuses) {
  std::ostringstream out, err;
  ASSERT_EQ(RunAdmin({"--help"}, out, err), ExitStatus::kDone);
  const std::set<int> all{0, 1, 2, 3, 4, 5};
  const std::string help = out.str();
  EXPECT_EQ(Statuses(help.substr(help.find("Exit status:")), std::regex{"\n  ([0-9])  "}), all);
  const std::string page = FileText(QX_SOURCE_DIR "/qx210-admin/man/qx210-admin.1");
  // The pattern takes the newline on both sides, so some text must stand between two .B lines:
  // were .B 1 to follow .B 0 directly, the 1 would be missed.
  EXPECT_EQ(Statuses(page.substr(page.find(".SH EXIT STATUS")), std::regex{"\n\\.B ([0-9])\n"}), all);
  const std::string readme = FileText(QX_SOURCE_DIR "/README.md");
  const std::string section = readme.substr(readme.find("### Keeping the keys private: qx210-admin"));
  const std::string table = section.substr(section.find("| status | meaning |"));
  // The table ends at its first blank line, so rows of later tables don't count; the header row
  // has no digit and doesn't match.
  EXPECT_EQ(Statuses(table.substr(0, table.find("\n\n")), std::regex{"\n\\| ([0-9]) \\|"}), all);
}

}  // namespace
}  // namespace admintest
