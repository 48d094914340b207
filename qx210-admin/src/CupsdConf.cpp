/*
 * Splits cupsd.conf into lines that are views into the caller's text, works out which block each
 * directive belongs to, and from that derives either facts or an edited text. Line indexes tie the
 * steps together: Shape records them, LastWith picks one as an anchor and Additions hangs new text
 * on it, so they hold only for the split they came from. PrivacyOn first strips earlier additions
 * through PrivacyOff, then judges what is left with ReadPolicy and ExposedValues. No view may
 * outlive the string that was split.
 */
#include "CupsdConf.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "PrivateValues.h"

namespace qx210admin {
namespace {

constexpr std::string_view kSpace = " \t\r\n\f\v";

bool SameName(std::string_view a, std::string_view b) {
  // The views are not null-terminated, so the sizes are compared first and then bound what
  // strncasecmp reads.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The line without its comment: from the first '#' that no backslash
// escapes, as libcups' cupsFileGetConf reads it.
std::string_view WithoutComment(std::string_view text) {
  // In "a \# b # c" the first '#' follows a backslash and is passed over; the second one cuts,
  // which leaves "a \# b " with the backslash still in it.
  for (std::size_t at = text.find('#'); at != std::string_view::npos; at = text.find('#', at + 1)) {
    if (at == 0 || text[at - 1] != '\\') {
      return text.substr(0, at);
    }
  }
  return text;
}

ConfLine ReadLine(std::string_view text) {
  ConfLine line{text, {}, {}};
  std::string_view content = Trim(WithoutComment(text));
  if (content.empty()) {
    return line;
  }
  if (content.front() == '<') {
    // "<Limit Get-Jobs>" becomes "<Limit Get-Jobs", which the split below turns into "<Limit" and
    // "Get-Jobs". Without a '>' the rest of the line is kept whole.
    content = Trim(content.substr(0, content.find('>')));
  }
  const auto end = content.find_first_of(kSpace);
  line.directive = content.substr(0, end);
  line.value = end == std::string_view::npos ? std::string_view{} : Trim(content.substr(end));
  return line;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = text.find_first_not_of(kSpace); at != std::string_view::npos;
       at = text.find_first_not_of(kSpace, at)) {
    const auto end = text.find_first_of(kSpace, at);
    // For the last word END is npos: substr cuts the excess length, and the next search, starting
    // at npos, ends the loop.
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool Opens(const ConfLine& line) { return line.directive.starts_with('<') && !line.directive.starts_with("</"); }
bool Closes(const ConfLine& line) { return line.directive.starts_with("</"); }

// A <Limit operations...> block inside a <Policy>: its operations and the
// lines inside it.
struct LimitBlock {
  std::vector<std::string_view> operations;
  std::vector<std::size_t> lines;
};

// A <Policy> block: the lines of its opening and closing, the lines
// directly inside it, and its <Limit> blocks.
struct PolicyBlock {
  std::string_view name;
  std::size_t open = 0;
  // Empty while the block is still open, which is how Shape knows that it is inside a policy.
  // PrivacyOn leaves a block alone when this stays empty.
  std::optional<std::size_t> close;
  std::vector<std::size_t> own_lines;
  std::vector<LimitBlock> limits;
};

struct ConfShape {
  std::vector<std::size_t> top_level;  // directive lines outside every block
  std::vector<PolicyBlock> policies;
};

ConfShape Shape(const std::vector<ConfLine>& lines) {
  ConfShape shape;
  int depth = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const ConfLine& line = lines[index];
    if (line.directive.empty()) {
      continue;
    }
    // Depth alone does not tell a policy from another block: lines in a <Location> after it are at
    // depth 1 too, but by then the last policy has its close.
    const bool in_policy = !shape.policies.empty() && !shape.policies.back().close;
    if (Opens(line)) {
      if (depth == 0 && SameName(line.directive, "<Policy")) {
        shape.policies.push_back({line.value, index, std::nullopt, {}, {}});
      } else if (depth == 1 && in_policy && SameName(line.directive, "<Limit")) {
        shape.policies.back().limits.push_back({Words(line.value), {}});
      }
      ++depth;
    } else if (Closes(line)) {
      // A stray closing line at the top level must not take the depth below 0, or the directives
      // after it would no longer count as top-level.
      depth = std::max(depth - 1, 0);
      if (depth == 0 && !shape.policies.empty() && !shape.policies.back().close) {
        shape.policies.back().close = index;
      }
    } else if (depth == 0) {
      shape.top_level.push_back(index);
    } else if (depth == 1 && in_policy) {
      shape.policies.back().own_lines.push_back(index);
    } else if (depth == 2 && in_policy && !shape.policies.back().limits.empty()) {
      shape.policies.back().limits.back().lines.push_back(index);
    }
  }
  return shape;
}

// The <Limit> the scheduler applies to OPERATION: the one that names it,
// else the one for All.
const LimitBlock* LimitFor(const PolicyBlock& block, std::string_view operation) {
  // Two passes let the exact name win wherever it stands: with "<Limit All>" above "<Limit
  // Get-Jobs>", Get-Jobs still finds its own block. Within a pass the first block in file order is
  // taken.
  for (std::string_view wanted : {operation, std::string_view{"All"}}) {
    for (const LimitBlock& limit : block.limits) {
      if (std::any_of(limit.operations.begin(), limit.operations.end(),
                      [&](std::string_view name) { return SameName(name, wanted); })) {
        return &limit;
      }
    }
  }
  return nullptr;
}

// Whether LIMIT makes the client authenticate: a Require line, and an
// AuthType that is not None (Default being the file's DefaultAuthType).
bool Authenticates(const std::vector<ConfLine>& lines, const LimitBlock* limit, std::string_view default_type) {
  if (!limit) {
    return false;
  }
  // A block without an AuthType line counts as None; of several such lines the last one holds.
  std::string_view type = "None";
  bool required = false;
  for (std::size_t index : limit->lines) {
    if (SameName(lines[index].directive, "AuthType")) {
      type = SameName(lines[index].value, "Default") ? default_type : lines[index].value;
    }
    required = required || SameName(lines[index].directive, "Require");
  }
  return required && !SameName(type, "None");
}

PolicyPrivacy ReadPolicy(const std::vector<ConfLine>& lines, const PolicyBlock& block,
                         std::string_view default_auth_type) {
  PolicyPrivacy policy;
  policy.name = block.name;
  // Both operations have to authenticate, because either of them can return a job's attributes.
  policy.reads_authenticated = Authenticates(lines, LimitFor(block, "Get-Job-Attributes"), default_auth_type) &&
                               Authenticates(lines, LimitFor(block, "Get-Jobs"), default_auth_type);
  for (std::size_t index : block.own_lines) {
    const ConfLine& line = lines[index];
    const std::vector<std::string_view> words = Words(line.value);
    if (SameName(line.directive, "JobPrivateAccess")) {
      // One "all" is enough: a later JobPrivateAccess line does not take it back.
      policy.access_all = policy.access_all || (!words.empty() && SameName(words.front(), "all"));
    } else if (SameName(line.directive, "JobPrivateValues") && !words.empty()) {
      policy.values_given = true;
      // "default" counts only as the first word, and the rest of its line is then ignored. Names
      // from several lines add up: "JobPrivateValues default" and "JobPrivateValues OVSecureKey"
      // together give five names, CUPS's four and the key.
      if (SameName(words.front(), "default")) {
        policy.values.insert(CupsDefaultPrivateValues().begin(), CupsDefaultPrivateValues().end());
        continue;
      }
      for (std::string_view word : words) {
        policy.all_values = policy.all_values || SameName(word, "all");
        policy.values.emplace(word);
      }
    }
  }
  if (!policy.values_given) {
    policy.values.insert(CupsDefaultPrivateValues().begin(), CupsDefaultPrivateValues().end());
  }
  return policy;
}

std::string_view Indent(std::string_view text) { return text.substr(0, text.find_first_not_of(" \t")); }

// The last of LINES (indexes) whose directive is NAME.
std::optional<std::size_t> LastWith(const std::vector<ConfLine>& lines, const std::vector<std::size_t>& indexes,
                                    std::string_view name) {
  std::optional<std::size_t> found;
  for (std::size_t index : indexes) {
    if (SameName(lines[index].directive, name)) {
      found = index;
    }
  }
  return found;
}

// Lines to add to a file: each after the line of its index, or before the
// first line.
struct Additions {
  std::string before_first;
  // One entry for each line of the file, sized by PrivacyOn before the first Add.
  std::vector<std::string> after;

  // TEXT (a line with its end) after line INDEX. After a last line without
  // an end of line, the end goes before TEXT instead, so that the file's
  // own last line stays as it was; PrivacyOff takes that end away again.
  void Add(const std::vector<ConfLine>& lines, std::optional<std::size_t> index, const std::string& text) {
    if (!index) {
      before_first += text;
    } else if (lines[*index].text.ends_with('\n')) {
      after[*index] += text;
    } else {
      // After a last line "LogLevel warn" the file then ends in "LogLevel warn", a line end, and
      // the added line with no end of its own. TEXT must not be empty here, as its last character
      // is cut off.
      after[*index] += '\n' + text.substr(0, text.size() - 1);
    }
  }
};

std::string PrivateValuesLine(const std::vector<ConfLine>& lines, const PolicyBlock& block,
                              std::optional<std::size_t> anchor, const PolicyPrivacy& policy,
                              const std::vector<std::string_view>& exposed) {
  // The new line takes the indent of the JobPrivateValues line it follows, else that of the
  // block's first own line, else two spaces.
  std::string_view indent = "  ";
  if (anchor && *anchor != block.open) {
    indent = Indent(lines[*anchor].text);
  } else if (!block.own_lines.empty()) {
    indent = Indent(lines[block.own_lines.front()].text);
  }
  std::string text{indent};
  text += "JobPrivateValues";
  // In ReadPolicy a block without a JobPrivateValues line has CUPS's defaults, and its first such
  // line replaces them. They are therefore written out here; otherwise adding the key would make
  // job-name and the other three readable.
  if (!policy.values_given) {
    for (std::string_view value : CupsDefaultPrivateValues()) {
      (text += ' ') += value;
    }
  }
  for (std::string_view value : exposed) {
    (text += ' ') += value;
  }
  (text += ' ') += kAddedLineMark;
  return text + '\n';
}

// The mark counts only at the end of the line, and the trim is there for the line end behind it. A
// line with further words after the mark is treated as the administrator's own and kept.
bool IsAddedLine(std::string_view text) { return Trim(text).ends_with(kAddedLineMark); }

}  // namespace

// Each text keeps its line end, so joining the texts in order gives CONF back exactly; PrivacyOn
// and PrivacyOff build their results on that. An empty CONF gives no lines.
std::vector<ConfLine> SplitConf(std::string_view conf) {
  std::vector<ConfLine> lines;
  while (!conf.empty()) {
    const auto end = conf.find('\n');
    const std::size_t length = end == std::string_view::npos ? conf.size() : end + 1;
    lines.push_back(ReadLine(conf.substr(0, length)));
    conf.remove_prefix(length);
  }
  return lines;
}

// The set {none, phone} hides nothing, but {OVSecureKey, none} hides OVSecureKey, because
// upper-case letters sort before lower-case ones. For the same reason an added line takes effect
// in a block that says "JobPrivateValues none".
bool PolicyPrivacy::Hides(std::string_view attribute) const {
  // The scheduler keeps the names sorted as bytes and reads a first name
  // "none" as nothing private.
  if (access_all || (!values.empty() && *values.begin() == "none")) {
    return false;
  }
  return all_values || values.contains(std::string{attribute});
}

// Each search takes the first block of that name. The pointer leads into policies, so it is good
// only while this ConfFacts exists and that vector is unchanged.
const PolicyPrivacy* ConfFacts::PolicyFor(std::string_view name) const {
  for (std::string_view wanted : {name, std::string_view{default_policy}}) {
    const auto found = std::find_if(policies.begin(), policies.end(),
                                    [&](const PolicyPrivacy& policy) { return SameName(policy.name, wanted); });
    if (found != policies.end()) {
      return &*found;
    }
  }
  return nullptr;
}

ConfFacts ReadFacts(std::string_view conf) {
  const std::vector<ConfLine> lines = SplitConf(conf);
  const ConfShape shape = Shape(lines);
  ConfFacts facts;
  // A later directive overwrites an earlier one of the same name, and one without a value leaves
  // an empty string in place of the preset.
  for (std::size_t index : shape.top_level) {
    const ConfLine& line = lines[index];
    if (SameName(line.directive, "LogLevel")) {
      facts.log_level = line.value;
    } else if (SameName(line.directive, "LogDebugHistory")) {
      facts.log_debug_history = line.value;
    } else if (SameName(line.directive, "DefaultPolicy")) {
      facts.default_policy = line.value;
    } else if (SameName(line.directive, "PageLogFormat")) {
      facts.page_log_format = line.value;
    } else if (SameName(line.directive, "DefaultAuthType")) {
      facts.default_auth_type = line.value;
    }
  }
  // The policies wait for the end of the loop because DefaultAuthType may stand below a <Policy>
  // block, and "AuthType Default" needs its final value.
  for (const PolicyBlock& block : shape.policies) {
    facts.policies.push_back(ReadPolicy(lines, block, facts.default_auth_type));
  }
  return facts;
}

std::vector<std::string_view> ExposedValues(const PolicyPrivacy& policy) {
  std::vector<std::string_view> exposed;
  for (std::string_view value : QX210PrivateValues()) {
    if (!policy.Hides(value)) {
      exposed.push_back(value);
    }
  }
  return exposed;
}

std::string PrivacyOn(std::string_view conf, const std::vector<std::string>& policies) {
  // BASE has to live as long as LINES and SHAPE, whose views point into it. If earlier additions
  // were still in the text, their values would already look private and the result would differ
  // from that of a first run.
  const std::string base = PrivacyOff(conf);
  const std::vector<ConfLine> lines = SplitConf(base);
  const ConfShape shape = Shape(lines);
  const ConfFacts facts = ReadFacts(base);
  Additions additions{{}, std::vector<std::string>(lines.size())};

  for (const PolicyBlock& block : shape.policies) {
    const bool wanted = std::any_of(policies.begin(), policies.end(),
                                    [&](const std::string& name) { return SameName(name, block.name); });
    if (!wanted || !block.close) {
      continue;
    }
    const PolicyPrivacy policy = ReadPolicy(lines, block, facts.default_auth_type);
    const std::vector<std::string_view> exposed = ExposedValues(policy);
    // Under "JobPrivateValues all" a value can be exposed only through "JobPrivateAccess all", and
    // a further list of names would not change that.
    if (exposed.empty() || policy.all_values) {
      continue;
    }
    const std::optional<std::size_t> anchor =
        LastWith(lines, block.own_lines, "JobPrivateValues").value_or(block.open);
    additions.Add(lines, anchor, PrivateValuesLine(lines, block, anchor, policy, exposed));
  }

  // An empty value counts as not 0, and a file without the directive has the preset "200", so both
  // get the line. It goes after the last LogDebugHistory because the later one wins. LogLevel is
  // just a fitting place when there is none, and with neither the line goes before the first one.
  if (std::strtol(facts.log_debug_history.c_str(), nullptr, 10) != 0 || facts.log_debug_history.empty()) {
    std::optional<std::size_t> anchor = LastWith(lines, shape.top_level, "LogDebugHistory");
    if (!anchor) {
      anchor = LastWith(lines, shape.top_level, "LogLevel");
    }
    additions.Add(lines, anchor, "LogDebugHistory 0 " + std::string{kAddedLineMark} + '\n');
  }

  std::string result = additions.before_first;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    (result += lines[index].text) += additions.after[index];
  }
  return result;
}

std::string PrivacyOff(std::string_view conf) {
  std::string result;
  for (const ConfLine& line : SplitConf(conf)) {
    if (!IsAddedLine(line.text)) {
      result += line.text;
    } else if (!line.text.ends_with('\n') && result.ends_with('\n')) {
      // An added last line came with the end of the line before it.
      result.pop_back();
    }
  }
  return result;
}

}  // namespace qx210admin
