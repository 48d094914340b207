/*
 * Turns a refusal message into the one line that is logged for the user. RefusalText picks the
 * message's wording for the language, fills each name in braces with the queue's name or the
 * option's label, and cleans the result last. Labels come from the PPD file's Japanese
 * translations, then from the opened PPD, then from the option's own name, so a missing file or
 * label still leaves a readable message.
 */
#include "tarnfilter/RefusalText.h"

#include <cups/file.h>

#include <cstring>
#include <optional>

#include "tarnfilter/Constants.h"
#include "tarnfilter/PJLSanitize.h"

namespace tarnfilter {
namespace {

using namespace std::string_view_literals;

struct Translation {
  std::string_view english;
  std::string_view japanese;
};

// Found by the full English text, so an entry must use the same constant that the refusal returns;
// a message without an entry stays English. The names in braces are looked up as options and must
// stay untranslated.
constexpr Translation kJapanese[] = {
    {kMsgPasswordHashed,
     "ERROR: job-password がハッシュ化されて届きました（job-password-encryption が \"none\" ではありません）。"
     "{OVSecureKey}は4桁の数字のまま送ってください。ジョブは印刷されていません。"sv},
    {kMsgEncryptionWithoutPassword,
     "ERROR: job-password-encryption は job-password がハッシュ化されていることを示していますが、"
     "ジョブに job-password がありません。{OVSecureKey}を4桁の数字で、job-password-encryption なしで"
     "送ってください。ジョブは印刷されていません。"sv},
    {kMsgPasswordNotKey,
     "ERROR: job-password を{OVSecureKey}として使うには、4桁の数字（0-9）でなければなりません。"
     "ジョブは印刷されていません。"sv},
    {kMsgSecureKeyNotKey, "ERROR: {OVSecureKey}は4桁の数字（0-9）でなければなりません。ジョブは印刷されていません。"sv},
    {kMsgQueueDefaultKey,
     "ERROR: この{OVSecureKey}はキューの既定値です。既定値はプリントサーバーに接続できる誰もが読めるため、"
     "ジョブを守れません。ご自分の{OVSecureKey}を入力してください。管理者は lpadmin -p {queue} -o "
     "OVSecureKey=None で既定値を削除できます。ジョブは印刷されていません。"sv},
    {kMsgSecureWithoutKey,
     "ERROR: セキュリティ印刷には4桁の数字（0-9）の{OVSecureKey}が必要ですが、このジョブにはありません。"
     "ジョブは印刷されていません。"sv},
    {kMsgUserNameTooLong, "ERROR: {OVUserName}が255バイトを超えています。ジョブは印刷されていません。"sv},
    {kMsgSectionNameTooLong, "ERROR: {OVSectionName}が255バイトを超えています。ジョブは印刷されていません。"sv},
    {kMsgUserNameNotText, "ERROR: {OVUserName}が正しいUTF-8のテキストではありません。ジョブは印刷されていません。"sv},
    {kMsgSectionNameNotText,
     "ERROR: {OVSectionName}が正しいUTF-8のテキストではありません。ジョブは印刷されていません。"sv},
};

constexpr std::string_view kQueueMark = "queue"sv;
constexpr const char* kUnnamedQueue = "QUEUE";
// The PPD's translations of an option's label: "*ja.Translation NAME/LABEL".
constexpr const char* kJapaneseTranslation = "*ja.Translation ";

std::string_view Translated(std::string_view message, MessageLanguage language) {
  if (language == MessageLanguage::kJapanese) {
    for (const Translation& translation : kJapanese) {
      if (translation.english == message) {
        return translation.japanese;
      }
    }
  }
  return message;
}

// The label of "*ja.Translation NAME/LABEL: ..." in the PPD file.
std::optional<std::string> JapaneseLabel(const char* ppd_path, const std::string& option) {
  if (ppd_path == nullptr) {
    return std::nullopt;
  }
  cups_file_t* file = cupsFileOpen(ppd_path, "r");
  if (file == nullptr) {
    return std::nullopt;
  }
  // The slash ends the name, so an option whose name merely begins with this one does not match.
  const std::string prefix = std::string(kJapaneseTranslation) + option + "/";
  std::optional<std::string> label;
  char line[kLineBufferSize];
  while (!label && cupsFileGets(file, line, sizeof line) != nullptr) {
    const std::string_view text(line);
    if (text.starts_with(prefix)) {
      const std::string_view rest = text.substr(prefix.size());
      // For "LABEL: ..." end is 5 and the label is "LABEL". A line with an empty label or no colon
      // is passed over, and the search goes on to the next line.
      if (const std::size_t end = rest.find(':'); end != 0 && end != std::string_view::npos) {
        label = std::string(rest.substr(0, end));
      }
    }
  }
  cupsFileClose(file);
  return label;
}

std::string OptionLabel(const std::string& option, const RefusalSetting& setting) {
  if (setting.language == MessageLanguage::kJapanese) {
    if (std::optional<std::string> label = JapaneseLabel(setting.ppd_path, option)) {
      return *label;
    }
  }
  if (setting.ppd != nullptr) {
    // An empty label counts as none, so that the message does not show a gap where the name
    // belongs.
    if (ppd_option_t* found = ppdFindOption(setting.ppd, option.c_str()); found != nullptr && found->text[0] != '\0') {
      return found->text;
    }
  }
  return option;
}

}  // namespace

MessageLanguage LanguageOfLocale(const char* locale) {
  if (locale == nullptr) {
    return MessageLanguage::kEnglish;
  }
  const std::string_view name(locale);
  // After "ja" the name must end or go on with a separator: "ja" and "ja_JP.UTF-8" are Japanese,
  // "jam" is not.
  const bool japanese = name.starts_with("ja") && (name.size() == 2 || std::strchr("_.@", name[2]) != nullptr);
  return japanese ? MessageLanguage::kJapanese : MessageLanguage::kEnglish;
}

std::string RefusalText(std::string_view message, const RefusalSetting& setting) {
  std::string_view rest = Translated(message, setting.language);
  std::string text;
  // With rest at "{OVUserName} ...", open is 0 and close is 11, so name takes the 10 characters
  // between them and rest then drops 12. Filled-in text goes to text and is not searched again, so
  // braces in a label or queue name stay as they are.
  for (std::size_t open; (open = rest.find('{')) != std::string_view::npos;) {
    const std::size_t close = rest.find('}', open);
    if (close == std::string_view::npos) {
      // A brace that is never closed is ordinary text: the append after the loop copies it with
      // the rest.
      break;
    }
    text.append(rest.substr(0, open));
    const std::string name(rest.substr(open + 1, close - open - 1));
    if (name == kQueueMark) {
      text += setting.queue != nullptr ? setting.queue : kUnnamedQueue;
    } else {
      text += OptionLabel(name, setting);
    }
    rest.remove_prefix(close + 1);
  }
  text.append(rest);
  // Cleaned after filling, so that labels and the queue name are covered too: a line break in one
  // of them would split the message. The bare kind keeps double quotes, which some messages
  // contain.
  return SanitizePJLValue(text, PJLValueKind::kBare);
}

}  // namespace tarnfilter
