#include "tarnfilter/JobCompletion.h"

#include <strings.h>

#include <string>

#include "tarnfilter/Constants.h"
#include "tarnfilter/CredentialCoding.h"
#include "tarnfilter/PJLSanitize.h"
#include "tarnfilter/PrinterPPD.h"
#include "tarnfilter/UTF8Normalize.h"
#include "tarnfilter/UTF8Scan.h"

namespace tarnfilter {
namespace {

// Options that take the queue's default and nothing else when absent.
constexpr const char* kQueueDefaultOptions[] = {kOptDuplicateJob, kOptBrightness, kOptContrast, kOptEconoMode};

// Where a credential or the key came from, highest first.
enum class Source { kDialog, kTextOption, kIPP, kQueueDefault, kSpooler };

struct Found {
  std::string text;
  Source source;
};

// A credential or the key, and the options that can carry it.
struct Sources {
  const char* dialog_option;      // hexadecimal text from our dialog
  const char* text_option;        // the PPD text option, and its queue default
  const char* ipp_attributes[2];  // in order; null: no more
};
constexpr Sources kUserNameSources{kOptUserName, kOptTextUserName, {kOptAccountingUserId, nullptr}};
constexpr Sources kSectionNameSources{kOptSectionName, kOptTextSectionName, {kOptAccountId, kOptJobBilling}};
constexpr Sources kSecureKeySources{kOptSecureKey, kOptTextSecureKey, {kOptJobPassword, nullptr}};

// How the text of a source other than our dialog is read: nothing when it
// gives no value.
using TextReader = std::optional<std::string> (*)(const char* text);

// A credential that would write nothing between the quotes is no value.
std::optional<std::string> UnlessBlank(std::string text) {
  if (SanitizePJLValue(text, PJLValueKind::kQuoted).empty()) {
    return std::nullopt;
  }
  return text;
}

// A user or department name from outside our dialog.
std::optional<std::string> NameText(const char* text) {
  if (text == nullptr) {
    return std::nullopt;
  }
  return UnlessBlank(NormalizedOrAsReceived(text));
}

// A key from outside our dialog, as it came: any text but the empty one is
// a key, which must then prove to be four digits.
std::optional<std::string> KeyText(const char* text) {
  if (text == nullptr || *text == '\0') {
    return std::nullopt;
  }
  return std::string(text);
}

// Our dialog's hexadecimal credential, decoded; nothing when it is absent
// or decodes to nothing.
std::optional<std::string> DialogText(const char* encoded) {
  if (encoded == nullptr) {
    return std::nullopt;
  }
  return UnlessBlank(DecodeCredential(encoded));
}

// Whether a job's own PPD text option is the user's choice of no value:
// "None", or a custom value emptied ("Custom." with nothing after it, what
// GTK sends for an entry the user cleared). Case ignored.
bool ChoosesNoValue(const char* value) {
  return value != nullptr &&
         (strcasecmp(value, kTextChoiceNone) == 0 || strcasecmp(value, kCustomValuePrefix.data()) == 0);
}

// The text of a PPD text option's value: the custom text of "Custom.TEXT",
// or a bare TEXT; null for the choice "None" and for a bare "Custom", which
// names no text at all.
const char* TextOptionText(const char* value) {
  if (value == nullptr || strcasecmp(value, kTextChoiceNone) == 0 || strcasecmp(value, kTextChoiceCustom) == 0) {
    return nullptr;
  }
  if (strncasecmp(value, kCustomValuePrefix.data(), kCustomValuePrefix.size()) == 0) {
    return value + kCustomValuePrefix.size();
  }
  return value;
}

// The first of the PPD text option, the IPP attributes and the queue
// default that gives a value. The job's own "None" or emptied custom value
// is the user's choice of no value: the queue's default of that option
// does not stand in for it.
std::optional<Found> FindBeyondDialog(const JobOptions& options, ppd_file_t* ppd, const Sources& sources,
                                      TextReader read) {
  const char* own = options.Find(sources.text_option);
  if (std::optional<std::string> text = read(TextOptionText(own))) {
    return Found{*text, Source::kTextOption};
  }
  for (const char* attribute : sources.ipp_attributes) {
    if (attribute == nullptr) {
      break;
    }
    if (std::optional<std::string> text = read(options.Find(attribute))) {
      return Found{*text, Source::kIPP};
    }
  }
  if (ChoosesNoValue(own)) {
    return std::nullopt;
  }
  if (std::optional<std::string> text = read(TextOptionText(PPDDefaultText(ppd, sources.text_option)))) {
    return Found{*text, Source::kQueueDefault};
  }
  return std::nullopt;
}

// Our dialog's own value of a credential or the key, when usable.
std::optional<Found> FindFromDialog(const JobOptions& options, const Sources& sources) {
  if (std::optional<std::string> text = DialogText(options.Find(sources.dialog_option))) {
    return Found{*text, Source::kDialog};
  }
  return std::nullopt;
}

// Whether the job carries any option of our dialog's own. Our dialog sends
// its login name, names and key with every job, whatever the panels show.
bool FromOurDialog(const JobOptions& options) {
  for (int i = 0; i < options.count(); ++i) {
    if (strncasecmp(options.options()[i].name, kDialogOptionPrefix.data(), kDialogOptionPrefix.size()) == 0) {
      return true;
    }
  }
  return false;
}

// Whether the PPD choice is "True", case ignored.
bool IsTrue(const char* value) { return value != nullptr && strcasecmp(value, kValueTrue) == 0; }

bool IsSecureKey(std::string_view key) {
  return key.size() == kSecureKeyDigits && key.find_first_not_of("0123456789") == std::string_view::npos;
}

// The queue's default key: in the PPD that the scheduler serves to anyone.
bool IsQueueDefaultKey(ppd_file_t* ppd, const std::string& key) {
  const char* default_key = TextOptionText(PPDDefaultText(ppd, kOptTextSecureKey));
  return default_key != nullptr && key == default_key;
}

// Our dialog's key as it writes it: the upper-case hexadecimal text of the
// key's bytes (either case read), so that a text the decoder reads
// leniently ("ZZ", a "*", a decoded NUL) is no key.
bool IsDialogKeyEncoding(const JobOptions& options, const std::string& key) {
  const char* encoded = options.Find(kOptSecureKey);
  return encoded != nullptr && strcasecmp(EncodeCredential(key).c_str(), encoded) == 0;
}

// A key is the printer's key as it is: four ASCII digits (our dialog's
// hexadecimal key: exactly their text), not hashed (job-password-encryption
// tells of any key but our dialog's hexadecimal one), and not the queue's
// default key, which anyone can read, whatever the source.
std::optional<std::string_view> KeyRefusal(const JobOptions& options, ppd_file_t* ppd, const Found& key) {
  const char* encryption = options.Find(kOptJobPasswordEncryption);
  if (key.source != Source::kDialog && encryption != nullptr && strcasecmp(encryption, kPasswordEncryptionNone) != 0) {
    return options.Find(kOptJobPassword) != nullptr ? kMsgPasswordHashed : kMsgEncryptionWithoutPassword;
  }
  if (key.source == Source::kQueueDefault || IsQueueDefaultKey(ppd, key.text)) {
    return kMsgQueueDefaultKey;
  }
  if (IsSecureKey(key.text) && (key.source != Source::kDialog || IsDialogKeyEncoding(options, key.text))) {
    return std::nullopt;
  }
  switch (key.source) {
    case Source::kDialog:
    case Source::kTextOption:
      return kMsgSecureKeyNotKey;
    default:
      return kMsgPasswordNotKey;
  }
}

// The job's own print mode when it is one of the PPD's choices, else the
// queue's: what marking the job's options on the PPD would leave, so that
// a mode the printer does not know never turns a held queue into open
// print. A PPD without the option leaves the job's own word.
void CompletePrintModeChoice(JobOptions& options, ppd_file_t* ppd) {
  const char* own = options.Find(kOptPrintMode);
  if (own != nullptr && !PPDLacksChoice(ppd, kOptPrintMode, own)) {
    return;
  }
  if (const char* mode = PPDMarkedChoice(ppd, kOptPrintMode)) {
    options.Set(kOptPrintMode, mode);
  } else {
    options.Remove(kOptPrintMode);
  }
}

// The key. Our dialog's job has one in the secure mode only: its
// hexadecimal key, else the job-password that the print dialog host may
// send in its place. Any other job takes the first source beyond our
// dialog that has one. A job-password that is there but empty is a key
// too, one that fails its test.
std::optional<Found> FindKey(const JobOptions& options, ppd_file_t* ppd, bool from_dialog, bool secure_mode) {
  if (from_dialog && !secure_mode) {
    return std::nullopt;
  }
  std::optional<Found> key = from_dialog ? FindFromDialog(options, kSecureKeySources)
                                         : FindBeyondDialog(options, ppd, kSecureKeySources, KeyText);
  if (!key) {
    if (const char* password = options.Find(kOptJobPassword)) {
      key = Found{password, Source::kIPP};
    }
  }
  return key;
}

// The print mode is the job's, else the queue's (see
// CompletePrintModeChoice). A key from beyond our dialog makes the job
// secure whatever the mode. A secure job without a usable key is refused,
// and so is a key that is not the printer's.
std::optional<std::string_view> CompletePrintMode(JobOptions& options, ppd_file_t* ppd, bool from_dialog) {
  CompletePrintModeChoice(options, ppd);
  const char* mode = options.Find(kOptPrintMode);
  const bool secure_mode = mode != nullptr && strcasecmp(mode, kModeSecure) == 0;
  std::optional<Found> key = FindKey(options, ppd, from_dialog, secure_mode);
  if (!key) {
    return secure_mode ? std::optional(kMsgSecureWithoutKey) : std::nullopt;
  }
  if (std::optional<std::string_view> refusal = KeyRefusal(options, ppd, *key)) {
    return refusal;
  }
  options.Set(kOptPrintMode, kModeSecure);
  options.Set(kOptSecureKey, EncodeCredential(key->text).c_str());
  return std::nullopt;
}

void SetCredential(JobOptions& options, const char* name, const std::optional<Found>& found) {
  if (found) {
    options.Set(name, EncodeCredential(found->text).c_str());
  } else {
    options.Remove(name);
  }
}

// A name's refusals: text that is not UTF-8, from any source, and, from
// beyond our dialog (whose own decode limit holds), more bytes than the
// PPD's text options take.
struct NameRefusals {
  std::string_view too_long;
  std::string_view not_text;
};
constexpr NameRefusals kUserNameRefusals{kMsgUserNameTooLong, kMsgUserNameNotText};
constexpr NameRefusals kSectionNameRefusals{kMsgSectionNameTooLong, kMsgSectionNameNotText};

std::optional<std::string_view> NameRefusal(const std::optional<Found>& name, const NameRefusals& refusals) {
  if (!name) {
    return std::nullopt;
  }
  if (!IsWellFormedUTF8(name->text)) {
    return refusals.not_text;
  }
  if (name->source != Source::kDialog && name->text.size() > kNameMaxBytes) {
    return refusals.too_long;
  }
  return std::nullopt;
}

// Sets the accounting options, unless a name is no sound value: then the
// job is refused.
std::optional<std::string_view> SetAccounting(JobOptions& options, bool on, const std::optional<Found>& user,
                                              const std::optional<Found>& section) {
  if (std::optional<std::string_view> refusal = NameRefusal(user, kUserNameRefusals)) {
    return refusal;
  }
  if (std::optional<std::string_view> refusal = NameRefusal(section, kSectionNameRefusals)) {
    return refusal;
  }
  options.Set(kOptJobAccount, on ? kValueTrue : kValueFalse);
  SetCredential(options, kOptUserName, user);
  SetCredential(options, kOptSectionName, section);
  return std::nullopt;
}

// Our dialog's job: its check box as it was sent (absent is off), and
// while it is on, its own names and nothing in their place.
std::optional<std::string_view> CompleteDialogAccounting(JobOptions& options) {
  const bool on = OptionIs(kOptJobAccount, kValueTrue, options.count(), options.options());
  std::optional<Found> user = on ? FindFromDialog(options, kUserNameSources) : std::nullopt;
  std::optional<Found> section = on ? FindFromDialog(options, kSectionNameSources) : std::nullopt;
  return SetAccounting(options, on, user, section);
}

// Any other job: accounting is on when OVJobAccount is true, from the job
// or the queue's default ("False" is what GTK sends unasked, so it is no
// decision), and whenever a name comes from any source. With accounting
// on and no user name, the PPD may let the spooler's user stand in.
std::optional<std::string_view> CompleteAccounting(JobOptions& options, ppd_file_t* ppd,
                                                   const SpoolerArguments& spooler) {
  const bool switched_on = OptionIs(kOptJobAccount, kValueTrue, options.count(), options.options()) ||
                           IsTrue(PPDMarkedChoice(ppd, kOptJobAccount));
  std::optional<Found> user = FindBeyondDialog(options, ppd, kUserNameSources, NameText);
  std::optional<Found> section = FindBeyondDialog(options, ppd, kSectionNameSources, NameText);
  const bool on = switched_on || user || section;
  if (on && !user && PPDKeywordIsTrue(ppd, kPPDAccountingUserFromSpooler)) {
    if (std::optional<std::string> text = NameText(spooler.user)) {
      user = Found{*text, Source::kSpooler};
    }
  }
  return SetAccounting(options, on, user, section);
}

void SetIfAbsent(JobOptions& options, const char* name, const char* value) {
  if (value != nullptr && options.Find(name) == nullptr) {
    options.Set(name, value);
  }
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
  const bool from_dialog = FromOurDialog(options);
  if (std::optional<std::string_view> refusal = CompletePrintMode(options, ppd, from_dialog)) {
    return refusal;
  }
  const std::optional<std::string_view> refusal =
      from_dialog ? CompleteDialogAccounting(options) : CompleteAccounting(options, ppd, spooler);
  if (refusal) {
    return refusal;
  }
  for (const char* name : kQueueDefaultOptions) {
    SetIfAbsent(options, name, PPDMarkedChoice(ppd, name));
  }
  CompleteJobInfo(options, ppd, spooler);
  return std::nullopt;
}

}  // namespace tarnfilter
