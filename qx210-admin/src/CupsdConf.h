// cupsd.conf as text: what it says about job privacy and logging, read as
// the scheduler reads it, and the edits of `qx210-admin privacy on|off`.
//
// The edits only ever add or remove whole lines, each marked at its end, so
// that every line of the administrator's file stays as it was and
// `privacy off` gives the file back byte for byte.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qx210admin {

// The comment that ends every line `privacy on` adds.
inline constexpr std::string_view kAddedLineMark = "# qx210-admin privacy";

// One line as the scheduler reads it: the comment removed, white space
// trimmed, the directive and its value; "<Policy name>" gives the directive
// "<Policy" and the value "name", "</Policy>" the directive "</Policy".
struct ConfLine {
  std::string_view text;  // as written, the end of line included
  std::string_view directive;
  std::string_view value;
};

std::vector<ConfLine> SplitConf(std::string_view conf);

// What one <Policy> block makes private, by the scheduler's rules: the names
// of all its JobPrivateValues lines ("default" expanded to CUPS's list, as is
// a block without the directive), matched as written.
struct PolicyPrivacy {
  std::string name;
  bool values_given = false;  // the block has a JobPrivateValues line
  bool all_values = false;    // "JobPrivateValues all"
  bool access_all = false;    // "JobPrivateAccess all": nothing is private
  // Whether the scheduler authenticates who asks Get-Job-Attributes and
  // Get-Jobs. Otherwise it takes the requesting-user-name a request gives,
  // and anyone who names himself a job's owner reads all of the job.
  bool reads_authenticated = false;
  std::set<std::string> values;

  bool Hides(std::string_view attribute) const;
};

struct ConfFacts {
  std::string log_level = "warn";
  std::string log_debug_history = "200";
  std::string default_policy = "default";
  std::string page_log_format;  // empty: no page log
  std::string default_auth_type = "Basic";
  std::vector<PolicyPrivacy> policies;

  // The block the scheduler applies for a queue whose printer-op-policy is
  // NAME (an unknown name gets the default policy), or nullptr when the
  // file has neither (the scheduler then makes one with CUPS's defaults).
  const PolicyPrivacy* PolicyFor(std::string_view name) const;
};

ConfFacts ReadFacts(std::string_view conf);

// The QX210 values that POLICY does not hide, in the order of
// QX210PrivateValues().
std::vector<std::string_view> ExposedValues(const PolicyPrivacy& policy);

// `privacy on`: every QX210 value private in each <Policy> block named in
// POLICIES (names compared without regard to case, as the scheduler does;
// CUPS's default values stay private), and LogDebugHistory 0. Earlier
// additions are made again, so running it twice changes nothing more.
std::string PrivacyOn(std::string_view conf, const std::vector<std::string>& policies);

// `privacy off`: the file without the lines `privacy on` added.
std::string PrivacyOff(std::string_view conf);

}  // namespace qx210admin
