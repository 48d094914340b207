// The whole filter path: the first line of the fuzz input is the options
// string (argument 5), our own options, the PPD's text options and the
// standard IPP job attributes alike, the rest is the job. The options
// argument is scrubbed as the program does first; libcups must then read no
// secret from it, nor the length of one. The options are completed from the
// other sources and the shipped PPD's defaults; a job that is refused stops
// there, with a reason of one line of UTF-8 text in either language. The
// header is UTF-8 with no line end but its own (no NEL, U+2028, U+2029,
// as glibc's iconv reads it). A job that asks for a key (the secure mode;
// beyond our dialog's jobs, a job-password or a text option key) and is not
// refused is held with its key: the header the filter writes before a job
// without its own prelude holds it privately. The job is run twice, handed
// over at once and in small pieces of varying size; the two streams must be
// the same byte for byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <strings.h>

#include "qxtest/IconvUTF8.h"
#include "tarnfilter/ArgumentScrub.h"
#include "tarnfilter/ByteIO.h"
#include "tarnfilter/JobCompletion.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/PrinterPPD.h"
#include "tarnfilter/RefusalText.h"
#include "tarnfilter/TarnFilter.h"

namespace {

// Reads of 1 to 64 bytes, the sizes taken from the job's own bytes.
class PieceSource final : public tarnfilter::ByteSource {
 public:
  explicit PieceSource(std::span<const char> data) : data_(data), rest_(data) {}
  std::size_t Read(std::span<char> buffer) override {
    std::size_t most = 1 + static_cast<unsigned char>(data_[reads_++ % data_.size()]) % 64;
    std::size_t n = std::min({buffer.size(), rest_.size(), most});
    std::memcpy(buffer.data(), rest_.data(), n);
    rest_ = rest_.subspan(n);
    return n;
  }

 private:
  std::span<const char> data_;
  std::span<const char> rest_;
  std::size_t reads_ = 0;
};

constexpr const char* kShippedPPDPath = QX_SOURCE_DIR "/ppd/QX210.ppd";
ppd_file_t* ShippedPPD();

constexpr const char* kSecretOptions[] = {
    "job-password",   "orvanta.printers.QX210.secureKey",   "OVSecureKey",
    "OVUserName",     "orvanta.printers.QX210.userName",    "OVSectionName",
    "job-billing",    "orvanta.printers.QX210.sectionName", "job-accounting-user-id",
    "job-account-id",
};

// What libcups reads as a secret from the scrubbed text is overwritten
// bytes only, or the "true" or "false" of a bare name; after the text,
// NULs only.
void CheckScrubbed(const std::string& options) {
  std::string scrubbed = options;
  tarnfilter::ScrubSecretOptionValues(scrubbed.data());
  if (scrubbed.size() != options.size() ||
      scrubbed.find_first_not_of('\0', std::strlen(scrubbed.c_str())) != std::string::npos) {
    std::abort();
  }
  tarnfilter::JobOptions parsed(scrubbed.c_str());
  for (const char* name : kSecretOptions) {
    const char* value = parsed.Find(name);
    if (value != nullptr && std::strspn(value, "x") != std::strlen(value) && strcasecmp(value, "true") != 0 &&
        strcasecmp(value, "false") != 0) {
      std::abort();
    }
  }
}

// Whether the job carries an option of our print dialog's own.
bool FromOurDialog(const tarnfilter::JobOptions& options) {
  constexpr std::string_view kPrefix = "orvanta.printers.QX210.";
  for (int i = 0; i < options.count(); ++i) {
    if (strncasecmp(options.options()[i].name, kPrefix.data(), kPrefix.size()) == 0) {
      return true;
    }
  }
  return false;
}

// Whether the job, as it came, asks for a secure job: the secure mode; and
// for a job that is not our dialog's, a job-password or a key in the text
// option (neither the choice "None", a bare "Custom", nor an empty custom
// value).
bool AsksForKey(const tarnfilter::JobOptions& options) {
  const char* key = options.Find("OVSecureKey");
  const char* mode = options.Find("OVPrintMode");
  if (mode != nullptr && strcasecmp(mode, "Secure") == 0) {
    return true;
  }
  return !FromOurDialog(options) && (options.Find("job-password") != nullptr ||
                                     (key != nullptr && *key != '\0' && strcasecmp(key, "None") != 0 &&
                                      strcasecmp(key, "Custom") != 0 && strcasecmp(key, "Custom.") != 0));
}

// The header that the filter writes first for a job without its own
// prelude: after the UEL, up to the language switch (its values cannot hold
// a line end).
std::string HeaderAfterUEL(const std::string& stream) {
  constexpr std::size_t kUELSize = 9;
  return stream.substr(kUELSize, stream.find("@PJL ENTER LANGUAGE = POSTSCRIPT\n") - kUELSize);
}

bool HeaderHoldsPrivately(const std::string& stream) {
  return HeaderAfterUEL(stream).find("@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"") != std::string::npos;
}

bool HasUnicodeLineEnd(std::string_view text) {
  for (std::string_view end : {"\xc2\x85", "\xe2\x80\xa8", "\xe2\x80\xa9"}) {
    if (text.find(end) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// A reason is one line of UTF-8 text that cupsd reads as an error.
void CheckReason(std::string_view refusal, tarnfilter::MessageLanguage language) {
  const tarnfilter::RefusalSetting setting{
      .language = language, .ppd = ShippedPPD(), .ppd_path = kShippedPPDPath, .queue = "q"};
  const std::string reason = tarnfilter::RefusalText(refusal, setting);
  if (!reason.starts_with("ERROR: ") || reason.find('\n') != std::string::npos || !qxtest::IconvCodePoints(reason)) {
    std::abort();
  }
}

ppd_file_t* ShippedPPD() {
  static tarnfilter::PPDFile ppd = tarnfilter::OpenPrinterPPD(kShippedPPDPath);
  if (!ppd) {
    std::abort();
  }
  return ppd.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* split = std::memchr(bytes, '\n', size);
  std::size_t options_size =
      split != nullptr ? static_cast<std::size_t>(static_cast<const char*>(split) - bytes) : size;
  // Argument strings end at their first NUL, as a real argument would.
  std::string options(bytes, strnlen(bytes, options_size));
  std::size_t job_start = split != nullptr ? options_size + 1 : size;
  const std::span<const char> job(bytes + job_start, size - job_start);
  CheckScrubbed(options);
  tarnfilter::JobOptions parsed(options.c_str());
  const bool asks_for_key = AsksForKey(parsed);
  if (std::optional<std::string_view> refusal =
          tarnfilter::CompleteJobOptions(parsed, ShippedPPD(), {.user = "fuzz", .title = "title"})) {
    CheckReason(*refusal,
                size % 2 == 0 ? tarnfilter::MessageLanguage::kEnglish : tarnfilter::MessageLanguage::kJapanese);
    return 0;
  }
  tarnfilter::NullSink log;
  tarnfilter::MemorySource at_once(job);
  tarnfilter::StringSink whole;
  tarnfilter::FilterJob(at_once, whole, log, parsed.count(), parsed.options());
  if (job.empty()) {
    return 0;
  }
  constexpr std::string_view kUELPJL = "\x1b%-12345X@PJL";
  const bool own_prelude = std::string_view(job.data(), job.size()).starts_with(kUELPJL);
  if (asks_for_key && !own_prelude && !HeaderHoldsPrivately(whole.str())) {
    std::abort();
  }
  if (!own_prelude) {
    const std::string header = HeaderAfterUEL(whole.str());
    if (!qxtest::IconvCodePoints(header) || HasUnicodeLineEnd(header)) {
      std::abort();
    }
  }
  PieceSource in_pieces(job);
  tarnfilter::StringSink pieces;
  tarnfilter::FilterJob(in_pieces, pieces, log, parsed.count(), parsed.options());
  if (pieces.str() != whole.str()) {
    std::abort();
  }
  return 0;
}
