#include "tarnfilter/PJLHeader.h"

#include <optional>
#include <string>

#include "tarnfilter/Constants.h"
#include "tarnfilter/CredentialCoding.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/PJLSanitize.h"
#include "tarnfilter/UTF8Normalize.h"

namespace tarnfilter {
namespace {

// An option and the line that carries its value.
struct OptionLine {
  const char* option;
  std::string_view line;
};

// Texts written in Normalization Form C; no line when the option is absent.
constexpr OptionLine kTextRows[] = {
    {kOptJobName, kPJLJobName},
    {kOptJobOwner, kPJLUserName},
};

// Job-accounting credentials, each decoded into two lines; no lines when
// the option is absent or empty.
struct CredentialRow {
  const char* option;
  std::string_view first_line;
  std::string_view second_line;
};
constexpr CredentialRow kCredentialRows[] = {
    {kOptUserName, kPJLCredUserName, kPJLOVPUserName},
    {kOptSectionName, kPJLCredDeptId, kPJLOVPSectionName},
};

// Hold modes; any other word (and "Print") holds nothing.
struct PrintModeRow {
  const char* mode;
  std::string_view hold;
  std::string_view hold_type;
  bool with_key;  // needs the secure print key, and writes it
};
constexpr PrintModeRow kPrintModeRows[] = {
    {kModeSecure, kWordOn, kWordPrivate, true},
    {kModeStore, kWordStore, kWordPublic, false},
    {kModeHold, kWordOn, kWordPublic, false},
    {kModeProof, kWordProof, kWordPublic, false},
};

// Image settings written unchanged, or "0" when absent.
constexpr OptionLine kImageRows[] = {
    {kOptBrightness, kPJLBrightness},
    {kOptContrast, kPJLContrast},
};

constexpr std::string_view kValueMark = "%s";

// The decoded credential, or nothing when the option is absent or empty.
// The decoded bytes are a C string: a decoded NUL ends them.
std::optional<std::string> DecodedOption(const char* name, int num_options, cups_option_t* options) {
  const char* encoded = cupsGetOption(name, num_options, options);
  if (encoded == nullptr || *encoded == '\0') {
    return std::nullopt;
  }
  return DecodeCredential(encoded);
}

void WriteTextLines(int num_options, cups_option_t* options, OutputStream& out) {
  for (const OptionLine& row : kTextRows) {
    const char* value = cupsGetOption(row.option, num_options, options);
    if (value == nullptr) {
      continue;
    }
    WritePJLLine(out, row.line, NormalizedOrAsReceived(value));
  }
}

void WriteCredentialLines(int num_options, cups_option_t* options, OutputStream& out) {
  if (!OptionIs(kOptJobAccount, kValueTrue, num_options, options)) {
    return;
  }
  for (const CredentialRow& row : kCredentialRows) {
    if (std::optional<std::string> text = DecodedOption(row.option, num_options, options)) {
      WritePJLLine(out, row.first_line, *text);
      WritePJLLine(out, row.second_line, *text);
    }
  }
}

void WritePrintModeLines(int num_options, cups_option_t* options, OutputStream& out) {
  for (const PrintModeRow& row : kPrintModeRows) {
    if (!OptionIs(kOptPrintMode, row.mode, num_options, options)) {
      continue;
    }
    std::optional<std::string> key;
    if (row.with_key) {
      key = DecodedOption(kOptSecureKey, num_options, options);
      if (!key) {
        return;  // no hold lines; the filter refuses such a job before (JobCompletion.h)
      }
    }
    WritePJLLine(out, kPJLHold, row.hold);
    WritePJLLine(out, kPJLHoldType, row.hold_type);
    if (key) {
      WritePJLLine(out, kPJLHoldKey, *key);
    }
    return;
  }
}

void WriteImageLines(int num_options, cups_option_t* options, OutputStream& out) {
  for (const OptionLine& row : kImageRows) {
    const char* value = cupsGetOption(row.option, num_options, options);
    WritePJLLine(out, row.line, value != nullptr ? std::string_view(value) : kWordZero);
  }
  if (OptionIs(kOptEconoMode, kValueTrue, num_options, options)) {
    WritePJLLine(out, kPJLEconoMode, kWordOn);
    WritePJLLine(out, kPJLDensity, kWordDensityEcono);
  } else {
    WritePJLLine(out, kPJLEconoMode, kWordOff);
  }
}

}  // namespace

void WritePJLLine(OutputStream& out, std::string_view format, std::string_view value) {
  std::size_t mark = format.find(kValueMark);
  std::string_view before = format.substr(0, mark);
  std::string_view after = format.substr(mark + kValueMark.size());
  PJLValueKind kind = before.ends_with('"') ? PJLValueKind::kQuoted : PJLValueKind::kBare;
  out.Write(before);
  out.Write(SanitizePJLValue(value, kind));
  out.Write(after);
  out.Write("\n");
}

void WritePJLHeader(int num_options, cups_option_t* options, OutputStream& out) {
  out.Write(kPJLStringCodeSet);
  out.Write("\n");
  WriteTextLines(num_options, options, out);
  WriteCredentialLines(num_options, options, out);
  WritePrintModeLines(num_options, options, out);
  WritePJLLine(out, kPJLDuplicateHeldJobs,
               OptionIs(kOptDuplicateJob, kValueTrue, num_options, options) ? kWordSave : kWordDelete);
  WritePJLLine(out, kPJLColorCorrection, kWordAuto);
  WriteImageLines(num_options, options, out);
}

}  // namespace tarnfilter
