// cups_wait: waits, with a time limit, until a job or a printer of the CUPS
// server named by CUPS_SERVER reaches one of the given states.
//
//   cups_wait job ID SECONDS STATE...       (pending held processing
//                                            processing-stopped canceled
//                                            aborted completed)
//   cups_wait printer NAME SECONDS STATE... (idle processing stopped)
//
// Prints the last state seen. Exit status: 0 when a wanted state was
// reached, 1 on timeout, 2 on a usage error or when the server cannot be
// asked. The end-to-end scripts use it instead of parsing lpstat's text.
#include <cups/cups.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr int32_t kReached = 0;
constexpr int32_t kTimedOut = 1;
constexpr int32_t kFailed = 2;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

struct IppDeleter {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppPtr = std::unique_ptr<ipp_t, IppDeleter>;

// What is asked for: the operation, the URI attribute naming the object and
// the enum attribute holding its state.
struct Subject {
  ipp_op_t operation;
  const char* uriAttribute;
  std::string uri;
  const char* stateAttribute;
};

std::optional<Subject> SubjectFor(std::string_view kind, std::string_view name) {
  if (kind == "job") {
    return Subject{IPP_OP_GET_JOB_ATTRIBUTES, "job-uri", "ipp://localhost/jobs/" + std::string(name), "job-state"};
  }
  if (kind == "printer") {
    return Subject{IPP_OP_GET_PRINTER_ATTRIBUTES, "printer-uri", "ipp://localhost/printers/" + std::string(name),
                   "printer-state"};
  }
  return std::nullopt;
}

// The subject's current state keyword, or nothing when the server does not
// answer with one.
std::optional<std::string> CurrentState(const Subject& subject) {
  ipp_t* request = ippNewRequest(subject.operation);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, subject.uriAttribute, nullptr, subject.uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, subject.stateAttribute);
  IppPtr response(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"));
  if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    return std::nullopt;
  }
  ipp_attribute_t* state = ippFindAttribute(response.get(), subject.stateAttribute, IPP_TAG_ENUM);
  if (!state) {
    return std::nullopt;
  }
  return std::string(ippEnumString(subject.stateAttribute, ippGetInteger(state, 0)));
}

bool IsWanted(const std::string& state, std::span<char*> wanted) {
  for (const char* w : wanted) {
    if (state == w) {
      return true;
    }
  }
  return false;
}

int32_t Wait(const Subject& subject, std::chrono::milliseconds limit, std::span<char*> wanted) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::optional<std::string> last;
  for (;;) {
    last = CurrentState(subject);
    if (last && IsWanted(*last, wanted)) {
      std::printf("%s\n", last->c_str());
      return kReached;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  if (!last) {
    std::fprintf(stderr, "cups_wait: no %s for %s: %s\n", subject.stateAttribute, subject.uri.c_str(),
                 cupsLastErrorString());
    return kFailed;
  }
  std::printf("%s\n", last->c_str());
  return kTimedOut;
}

// A positive number of seconds, or nothing.
std::optional<std::chrono::milliseconds> ParseSeconds(const char* text) {
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(seconds > 0 && seconds < 3600)) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
}

}  // namespace

int main(int argc, char** argv) {
  std::span<char*> args(argv, static_cast<size_t>(argc));
  std::optional<Subject> subject;
  std::optional<std::chrono::milliseconds> limit;
  if (args.size() >= 5) {
    subject = SubjectFor(args[1], args[2]);
    limit = ParseSeconds(args[3]);
  }
  if (!subject || !limit) {
    std::fprintf(stderr, "usage: cups_wait job ID|printer NAME SECONDS STATE...\n");
    return kFailed;
  }
  return Wait(*subject, *limit, args.subspan(4));
}
