#include "tarnfilter/TarnFilter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tarnfilter/Constants.h"
#include "tarnfilter/JobCompletion.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/LineReader.h"
#include "tarnfilter/LineText.h"
#include "tarnfilter/OutputStream.h"
#include "tarnfilter/PassThrough.h"
#include "tarnfilter/PJLHeader.h"
#include "tarnfilter/PrinterPPD.h"
#include "tarnfilter/RefusalText.h"

namespace tarnfilter {
namespace {

constexpr std::size_t kArgsStdin = 6;  // program name and five arguments
constexpr std::size_t kArgsFile = 7;   // and the input file

class InputFile {
 public:
  explicit InputFile(const char* path) : fd_(open(path, O_RDONLY | O_CLOEXEC)) {}
  ~InputFile() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// One message, one write: standard error is unbuffered and the spooler
// reads it line by line.
void LogLine(ByteSink& log, std::string message) {
  message.push_back('\n');
  // Nothing is left to tell when standard error itself is gone.
  (void)log.Write(message);
}

constexpr LineNeedle kFindEnterPostScript{PJL_ENTER_POSTSCRIPT};

bool StartsWith(const char* line, std::size_t length, std::string_view prefix) {
  return length >= prefix.size() && std::memcmp(line, prefix.data(), prefix.size()) == 0;
}

// The job's own PJL prelude, after its first line: copied up to and
// including the line that switches to PostScript, with the job header just
// before that line. The input's "@PJL JOB NAME" lines are dropped; the
// header writes the job's name. Without a switch, all of the input is copied
// here and no header is written.
void CopyPrelude(InputStream& in, OutputStream& out, int num_options, cups_option_t* options) {
  char line[kLineBufferSize];
  for (;;) {
    std::size_t length = sizeof line;
    if (out.Failed() || psgets(line, &length, in) == nullptr) {
      return;
    }
    if (StartsWith(line, length, PJL_JOB_NAME)) {
      continue;
    }
    if (LineContains({line, length}, kFindEnterPostScript)) {
      WritePJLHeader(num_options, options, out);
      out.Write(line, length);
      return;
    }
    out.Write(line, length);
  }
}

}  // namespace

bool FilterJob(ByteSource& input, ByteSink& output, ByteSink& log, int num_options, cups_option_t* options) {
  OutputStream out(output);
  InputStream in(input, &out);
  char line[kLineBufferSize];
  std::size_t length = sizeof line;
  if (psgets(line, &length, in) == nullptr) {
    LogLine(log, std::string(kMsgEmptyJob));
    return true;
  }
  const bool had_pjl = StartsWith(line, length, UEL_PJL);
  out.Write(UEL_PJL);
  out.Write("\n");
  if (!had_pjl) {
    WritePJLHeader(num_options, options, out);
    out.Write(PJL_ENTER_POSTSCRIPT);
    out.Write("\n");
    out.Write(line, length);
  } else if (StartsWith(line + UEL.size(), length - UEL.size(), PJL_ENTER_POSTSCRIPT)) {
    // A prelude that is only the language switch: the line is the switch,
    // so it keeps its "@PJL ENTER LANGUAGE" and the header goes before it.
    WritePJLHeader(num_options, options, out);
    out.Write(line + UEL.size(), length - UEL.size());
  } else {
    // The first line's "@PJL" is written above; the rest of it is dropped.
    CopyPrelude(in, out, num_options, options);
  }
  PassThrough(in, out, ReadPassThroughSettings(num_options, options));
  if (!had_pjl) {
    // A job with its own prelude brings its own end as well.
    out.Write(UEL);
  }
  out.Flush();
  return !out.Failed();
}

int32_t TarnFilterMain(std::span<const char* const> args, const FilterEnvironment& env) {
  if (args.size() != kArgsStdin && args.size() != kArgsFile) {
    LogLine(*env.standard_error, std::string(kMsgUsage));
    return 1;
  }
  std::optional<InputFile> file;
  std::optional<FdSource> file_source;
  ByteSource* input = env.standard_input;
  if (args.size() == kArgsFile) {
    file.emplace(args[kArgsFile - 1]);
    if (file->fd() < 0) {
      LogLine(*env.standard_error, std::string(kMsgOpenInput) + ": " + std::strerror(errno));
      return 1;
    }
    input = &file_source.emplace(file->fd(), env.stop);
  }
  JobOptions options(args[kArgsStdin - 1]);
  PPDFile ppd = OpenPrinterPPD(env.ppd_path);
  if (!ppd) {
    // Failed, so that the spooler stops the job instead of calling it
    // printed.
    LogLine(*env.standard_error, std::string(kMsgOpenPPD) + (env.ppd_path != nullptr ? env.ppd_path : "") + ")");
    return 1;
  }
  const SpoolerArguments spooler{.user = args[2], .title = args[3]};
  if (std::optional<std::string_view> refusal = CompleteJobOptions(options, ppd.get(), spooler)) {
    // Refused before a byte of the job is read or written: the spooler
    // stops this job and goes on with the next.
    const RefusalSetting setting{
        .language = LanguageOfLocale(env.locale), .ppd = ppd.get(), .ppd_path = env.ppd_path, .queue = env.queue};
    LogLine(*env.standard_error, RefusalText(*refusal, setting));
    LogLine(*env.standard_error, std::string(kMsgClearPrinterState));
    return 1;
  }
  if (FilterJob(*input, *env.standard_output, *env.standard_error, options.count(), options.options())) {
    return 0;
  }
  // A closed pipe is the reader going away (the backend ending, a cancel):
  // nothing is left to tell. Any other write error leaves the printer a
  // stream cut short, and the job fails.
  const int error = env.standard_output->Error();
  if (error == EPIPE) {
    return 0;
  }
  LogLine(*env.standard_error, std::string(kMsgWriteOutput) + ": " + std::strerror(error));
  return 1;
}

}  // namespace tarnfilter
