#include "tarnfilter/JobCompletion.h"

#include <strings.h>

#include <string>

#include "tarnfilter/Constants.h"
#include "tarnfilter/CredentialDecode.h"
#include "tarnfilter/PrinterPPD.h"
#include "tarnfilter/UTF8Normalize.h"

namespace tarnfilter {
namespace {

// Options that take the queue's default and nothing else when absent.
constexpr const char* kQueueDefaultOptions[] = {kOptDuplicateJob, kOptBrightness, kOptContrast, kOptEconoMode};

// An IPP accounting attribute and the credential option it stands in for.
struct CredentialAttribute {
  const char* attribute;
  const char* option;
};
constexpr CredentialAttribute kCredentialAttributes[] = {
    {kOptAccountingUserId, kOptUserName},
    {kOptAccountId, kOptSectionName},
};

// The encoded-credential form the header decodes: two upper-case
// hexadecimal digits a byte, high digit first.
std::string EncodeCredential(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 2);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    encoded.push_back(kDigits[byte >> 4]);
    encoded.push_back(kDigits[byte & 0x0F]);
  }
  return encoded;
}

// IPP text in Normalization Form C, or as received when it cannot be
// normalised (as the job name is).
std::string NormalizedText(const char* text) {
  std::optional<std::string> normalized = OVUTF8Normalize(text);
  return normalized ? *normalized : std::string(text);
}

// The header decodes at most the decode buffer's bytes less its NUL, so a
// longer text is cut here, at a character's start, rather than there in
// the middle of one (a UTF-8 character is at most four bytes).
std::string FitDecodeBuffer(std::string text) {
  std::size_t cut = kDecodeBufferSize - 1;
  if (text.size() <= cut) {
    return text;
  }
  for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) {
    --cut;
  }
  text.resize(cut);
  return text;
}

bool IsSecureKey(std::string_view password) {
  return password.size() == kSecureKeyDigits && password.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::string_view> CheckJobPassword(const JobOptions& options) {
  const char* password = options.Find(kOptJobPassword);
  if (password == nullptr) {
    return std::nullopt;
  }
  const char* encryption = options.Find(kOptJobPasswordEncryption);
  if (encryption != nullptr && strcasecmp(encryption, kPasswordEncryptionNone) != 0) {
    return kMsgPasswordHashed;
  }
  if (!IsSecureKey(password)) {
    return kMsgPasswordNotKey;
  }
  return std::nullopt;
}

// A credential option that is present but empty writes nothing, as if
// absent: the IPP attribute then supplies it.
bool LacksCredential(const JobOptions& options, const char* name) {
  const char* value = options.Find(name);
  return value == nullptr || *value == '\0';
}

void SetIfAbsent(JobOptions& options, const char* name, const char* value) {
  if (value != nullptr && options.Find(name) == nullptr) {
    options.Set(name, value);
  }
}

void CompleteAccounting(JobOptions& options, ppd_file_t* ppd) {
  bool from_ipp = false;
  for (const CredentialAttribute& row : kCredentialAttributes) {
    const char* text = options.Find(row.attribute);
    if (text == nullptr) {
      continue;
    }
    from_ipp = true;
    if (LacksCredential(options, row.option)) {
      options.Set(row.option, EncodeCredential(FitDecodeBuffer(NormalizedText(text))).c_str());
    }
  }
  SetIfAbsent(options, kOptJobAccount, from_ipp ? kValueTrue : PPDMarkedChoice(ppd, kOptJobAccount));
}

// Runs after CheckJobPassword: a password here is four ASCII digits.
void CompletePrintMode(JobOptions& options, ppd_file_t* ppd) {
  const char* password = options.Find(kOptJobPassword);
  if (password != nullptr && LacksCredential(options, kOptSecureKey)) {
    options.Set(kOptSecureKey, EncodeCredential(password).c_str());
  }
  SetIfAbsent(options, kOptPrintMode, password != nullptr ? kModeSecure : PPDMarkedChoice(ppd, kOptPrintMode));
}

void CompleteJobInfo(JobOptions& options, ppd_file_t* ppd, const SpoolerArguments& spooler) {
  if (!PPDKeywordIsTrue(ppd, kPPDJobInfoFromSpooler)) {
    return;
  }
  SetIfAbsent(options, kOptJobName, spooler.title);
  SetIfAbsent(options, kOptJobOwner, spooler.user);
}

}  // namespace

std::optional<std::string_view> CompleteJobOptions(JobOptions& options, ppd_file_t* ppd,
                                                   const SpoolerArguments& spooler) {
  if (std::optional<std::string_view> refusal = CheckJobPassword(options)) {
    return refusal;
  }
  CompleteAccounting(options, ppd);
  CompletePrintMode(options, ppd);
  for (const char* name : kQueueDefaultOptions) {
    SetIfAbsent(options, name, PPDMarkedChoice(ppd, name));
  }
  CompleteJobInfo(options, ppd, spooler);
  return std::nullopt;
}

}  // namespace tarnfilter
