#include "tarnfilter/ArgumentScrub.h"

#include <cups/cups.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tarnfilter/Constants.h"

namespace tarnfilter {
namespace {

// What a secret value reads as once scrubbed, whatever its length.
constexpr std::string_view kSecretMark = "x";

constexpr const char* kSecretOptions[] = {
    kOptSecureKey,    kOptJobPassword,     kOptTextSecureKey,    kOptUserName,  kOptSectionName,
    kOptTextUserName, kOptTextSectionName, kOptAccountingUserId, kOptAccountId, kOptJobBilling,
};

// White space as libcups' option parser counts it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The value libcups gives a bare name.
bool IsBareNameValue(const char* value) { return strcasecmp(value, "true") == 0 || strcasecmp(value, "false") == 0; }

// Past one byte, or past a backslash and the byte it escapes.
char* Step(char* text) { return text + ((*text == '\\' && text[1] != '\0') ? 2 : 1); }

// The end of the value that starts at text, by libcups' rules: pieces up to
// white space, each a quoted run (backslash escapes inside), a braced
// collection (nested braces, backslash escapes), or plain bytes up to white
// space (backslash escapes).
char* ValueEnd(char* text) {
  while (*text != '\0' && !IsSpace(*text)) {
    if (*text == ',') {
      ++text;
    } else if (*text == '\'' || *text == '"') {
      const char quote = *text++;
      while (*text != '\0' && *text != quote) {
        text = Step(text);
      }
      text += (*text != '\0') ? 1 : 0;
    } else if (*text == '{') {
      for (int depth = 0; *text != '\0'; text = Step(text)) {
        if (*text == '{') {
          ++depth;
        } else if (*text == '}' && --depth == 0) {
          ++text;
          break;
        }
      }
    } else {
      while (*text != '\0' && !IsSpace(*text)) {
        text = Step(text);
      }
    }
  }
  return text;
}

bool IsSecret(const char* name) {
  for (const char* secret : kSecretOptions) {
    if (strcasecmp(name, secret) == 0) {
      return true;
    }
  }
  return false;
}

// A secret value's place in the text.
struct Span {
  std::size_t start;
  std::size_t length;
};

// Walks the options as libcups' parser does and gives where each secret
// option's value lies in the text.
std::vector<Span> SecretValueSpans(char* start) {
  std::vector<Span> spans;
  char* text = start;
  while (IsSpace(*text)) {
    ++text;
  }
  if (*text == '{') {
    ++text;  // a collection: libcups reads its members as options
  }
  while (*text != '\0') {
    char* name = text;
    while (*text != '\0' && *text != '=' && !IsSpace(*text)) {
      ++text;
    }
    if (text == name) {
      break;
    }
    const std::string name_text(name, static_cast<std::size_t>(text - name));
    while (IsSpace(*text)) {
      ++text;
    }
    if (*text != '=') {
      continue;  // a bare name: "true", or "false" after "no"
    }
    char* value = ++text;
    text = ValueEnd(value);
    if (IsSecret(name_text.c_str())) {
      spans.push_back({static_cast<std::size_t>(value - start), static_cast<std::size_t>(text - value)});
    }
    while (IsSpace(*text)) {
      ++text;
    }
  }
  return spans;
}

// The text with each secret value replaced by the mark, or left empty when
// it was empty: never longer than the text.
std::string WithSecretValuesMarked(const std::string& text, const std::vector<Span>& spans) {
  std::string marked;
  std::size_t copied = 0;
  for (const Span& span : spans) {
    marked.append(text, copied, span.start - copied);
    marked.append(std::min(span.length, kSecretMark.size()), kSecretMark[0]);
    copied = span.start + span.length;
  }
  marked.append(text, copied);
  return marked;
}

struct ParsedOptions {
  explicit ParsedOptions(const char* text) { count = cupsParseOptions(text, 0, &options); }
  ~ParsedOptions() { cupsFreeOptions(count, options); }
  ParsedOptions(const ParsedOptions&) = delete;
  ParsedOptions& operator=(const ParsedOptions&) = delete;
  int count = 0;
  cups_option_t* options = nullptr;
};

// libcups reads the same options from both texts, with the same values but
// for the secret ones, which read as the mark (or empty, as they were).
bool OnlySecretsOverwritten(const char* original, const char* scrubbed) {
  ParsedOptions before(original);
  ParsedOptions after(scrubbed);
  if (before.count != after.count) {
    return false;
  }
  for (int i = 0; i < before.count; ++i) {
    const cups_option_t& option = before.options[i];
    const char* value = cupsGetOption(option.name, after.count, after.options);
    if (value == nullptr) {
      return false;
    }
    const bool same = std::strcmp(value, option.value) == 0;
    const bool overwritten = value == kSecretMark || *value == '\0';
    if (IsSecret(option.name) ? !(overwritten || (same && IsBareNameValue(value))) : !same) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ScrubSecretOptionValues(char* options) {
  if (options == nullptr) {
    return;
  }
  const std::string original(options);
  std::string scrubbed = WithSecretValuesMarked(original, SecretValueSpans(options));
  // Should libcups read the text otherwise than this walk does (another
  // version of its parser), leave nothing of it rather than any of a secret.
  if (!OnlySecretsOverwritten(original.c_str(), scrubbed.c_str())) {
    scrubbed.assign(std::min(original.size(), kSecretMark.size()), kSecretMark[0]);
  }
  // The argument's memory cannot shrink: the text moves up and NULs fill
  // the rest, so that no single value's length shows.
  std::memset(options, '\0', original.size());
  std::memcpy(options, scrubbed.data(), scrubbed.size());
}

}  // namespace tarnfilter
