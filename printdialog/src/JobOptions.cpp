/*
 * Turns print settings and a request into one CUPS option array, and derives from it the text for
 * a filter, the array for a queue and the dump. CollectJobOptions comes first, since the other
 * functions only read the array it fills. Key options get their own treatment: the queue's array
 * is built without them and then given a decoded key where the mode calls for one, and the dump
 * masks them.
 */
#include "JobOptions.h"

#include <strings.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "pdecore/Constants.h"
#include "pdecore/CredentialBytes.h"
#include "platform/Foundation.h"

namespace printdialog {
namespace {

// Option names are looked up as the filter looks them up: case ignored.
bool SameName(const char* name, const char* wanted) { return strcasecmp(name, wanted) == 0; }

// Both the queue copy and the dump rely on this test, so an option that carries a key under
// another name would pass through both in clear.
bool IsKeyOption(const char* name) {
  return SameName(name, kOVSettingsKeySecureKey) || SameName(name, kJobPasswordOption);
}

// The result points into options and lasts only until that array is changed or freed.
const char* Find(const JobOptions& options, const char* name) {
  for (int i = 0; i < options.count(); ++i) {
    if (SameName(options.options()[i].name, name)) {
      return options.options()[i].value;
    }
  }
  return nullptr;
}

// The text the dialog's hex key stands for; nothing when it is not the
// panels' form (upper-case digits, two a byte) or holds no byte.
std::optional<std::string> DecodedKey(std::string_view hex) {
  if (hex.empty() || hex.size() % 2 != 0 || hex.find_first_not_of("0123456789ABCDEF") != std::string_view::npos) {
    return std::nullopt;
  }
  // One char more than the decoded bytes, all zero at first, so the text ends in a null: "4142"
  // gets three chars for two bytes.
  std::vector<char> text(hex.size() / 2 + 1);
  OVCStringDecodeMFP(hex.data(), text.data(), static_cast<int32_t>(hex.size()));
  // The copy stops at the first null byte, so a key starting with 00 comes out empty and the
  // caller drops it.
  return std::string(text.data());
}

}  // namespace

std::string JobTitle(const PrintRequest& request) {
  return request.title ? *request.title : std::filesystem::path(request.job).filename().string();
}

bool CollectJobOptions(PMPrintSettings settings, const PrintRequest& request, JobOptions& options) {
  int count = 0;
  cups_option_t* fromSettings = nullptr;
  if (PMPrintSettingsCopyJobOptions(settings, &count, &fromSettings) != noErr) {
    return false;
  }
  // Adopting frees the array held before, so it must precede the adds, which would otherwise be
  // lost.
  options.adopt(count, fromSettings);
  options.add(kJobNameOption, JobTitle(request));
  options.add(kJobOwnerOption, CFStringToStdString(NSUserName()));
  options.add(kCopiesOption, std::to_string(request.copies));
  options.add(kBorderOption, request.border ? "true" : "false");
  return true;
}

std::string EncodeJobOptions(const JobOptions& options) {
  std::string encoded;
  for (int i = 0; i < options.count(); ++i) {
    if (!encoded.empty()) {
      encoded += ' ';
    }
    encoded += options.options()[i].name;
    encoded += '=';
    for (const char* c = options.options()[i].value; *c != '\0'; ++c) {
      if (*c == '\\' || *c == '\'' || *c == '"' || *c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\v' ||
          *c == '\f') {
        encoded += '\\';
      }
      encoded += *c;
    }
  }
  return encoded;
}

void MakeQueueJobOptions(const JobOptions& options, const PrintRequest& request, JobOptions& queued) {
  for (int i = 0; i < options.count(); ++i) {
    if (!IsKeyOption(options.options()[i].name)) {
      queued.add(options.options()[i].name, options.options()[i].value);
    }
  }
  const char* mode = Find(options, kPPDKeywordPrintMode);
  const char* hex = Find(options, kOVSettingsKeySecureKey);
  // The hex key is looked up in options, as the loop above kept it out of queued.
  if (mode != nullptr && SameName(mode, kPrintModeSecure) && hex != nullptr) {
    if (std::optional<std::string> key = DecodedKey(hex); key && !key->empty()) {
      queued.add(kJobPasswordOption, *key);
    }
  }
  if (request.copies != 1) {
    queued.add("copies", std::to_string(request.copies));
  }
}

void DumpJobOptions(const JobOptions& options, std::ostream& out) {
  for (int i = 0; i < options.count(); ++i) {
    const cups_option_t& option = options.options()[i];
    const bool hidden = IsKeyOption(option.name) && *option.value != '\0';
    out << option.name << "=" << (hidden ? kHiddenKey : option.value) << "\n";
  }
}

}  // namespace printdialog
