/*
 * Talks to the CUPS scheduler through libcups: it fetches and uploads files, waits through a
 * restart and lists the queues that count as QX210. Contents pass through MemoryFile, because the
 * libcups transfers work on descriptors while the interface here is strings. Functions given an
 * http_t use the caller's connection; ReadWhenBack opens a new one for each attempt.
 * WaitUntilClosed belongs before ReadWhenBack, as an answer that comes before the old connection
 * has ended may still be from the scheduler that is about to restart.
 */
#include "Scheduler.h"

#include <cups/ppd.h>
#include <poll.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace qx210admin {
namespace {

using namespace std::chrono_literals;

constexpr int kConnectTimeoutMs = 10000;
constexpr auto kRetryPause = 200ms;
constexpr std::string_view kQX210MakeAndModel = "Orvanta QX210";

// An unnamed file in memory, so that nothing of the file lands on disk.
class MemoryFile {
 public:
  // The descriptor is -1 when memfd_create fails, so the users of this class test fd() before they
  // go on.
  MemoryFile() : fd_(memfd_create("qx210-admin", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  int fd() const { return fd_; }

  bool Write(std::string_view text) {
    while (!text.empty()) {
      const ssize_t written = write(fd_, text.data(), text.size());
      if (written <= 0) {
        return false;
      }
      text.remove_prefix(static_cast<std::size_t>(written));
    }
    // Back to the start, since cupsPutFd reads from the current position.
    return lseek(fd_, 0, SEEK_SET) == 0;
  }

  bool Read(std::string& text) {
    // A download leaves the position at the end of the data, so without this the first read would
    // get nothing.
    if (lseek(fd_, 0, SEEK_SET) != 0) {
      return false;
    }
    text.clear();
    char buffer[8192];
    for (ssize_t got; (got = read(fd_, buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        return false;
      }
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  }

 private:
  int fd_;
};

bool Before(Deadline deadline) { return std::chrono::steady_clock::now() < deadline; }

const char* Text(ipp_attribute_t* attribute) { return attribute ? ippGetString(attribute, 0, nullptr) : nullptr; }

// One printer or class of a CUPS-Get-Printers answer.
struct Listed {
  std::string name, make_and_model, policy;
  std::vector<std::string> members;  // a class's member-names
  bool shared = false;
};

std::vector<Listed> ListPrinters(ipp_t* response) {
  std::vector<Listed> printers;
  // The answer is one flat run of attributes. One outside the printer group or without a name ends
  // the current record, and the next printer attribute starts another: name, policy, separator,
  // name gives two entries.
  bool open = false;
  for (ipp_attribute_t* attribute = ippFirstAttribute(response); attribute; attribute = ippNextAttribute(response)) {
    if (ippGetGroupTag(attribute) != IPP_TAG_PRINTER || !ippGetName(attribute)) {
      open = false;
      continue;
    }
    if (!open) {
      printers.emplace_back();
      open = true;
    }
    const std::string_view name = ippGetName(attribute);
    const char* value = Text(attribute);
    if (name == "printer-name" && value) {
      printers.back().name = value;
    } else if (name == "printer-make-and-model" && value) {
      printers.back().make_and_model = value;
    } else if (name == "printer-op-policy" && value) {
      printers.back().policy = value;
    } else if (name == "printer-is-shared") {
      printers.back().shared = ippGetBoolean(attribute, 0) != 0;
    } else if (name == "member-names") {
      for (int i = 0; i < ippGetCount(attribute); ++i) {
        if (const char* member = ippGetString(attribute, i, nullptr)) {
          printers.back().members.emplace_back(member);
        }
      }
    }
  }
  return printers;
}

// Whether the PPD the scheduler serves for QUEUE to anyone holds a secure
// print key as its default.
bool ServesDefaultKey(http_t* http, const std::string& queue) {
  MemoryFile file;
  const std::string resource = "/printers/" + queue + ".ppd";
  if (file.fd() < 0 || cupsGetFd(http, resource.c_str(), file.fd()) != HTTP_STATUS_OK ||
      lseek(file.fd(), 0, SEEK_SET) != 0) {
    return false;
  }
  // ppdOpenFd closes the descriptor it is given, so it gets a duplicate and MemoryFile closes its
  // own. The two share one position, which is why the rewind above also serves the duplicate.
  ppd_file_t* ppd = ppdOpenFd(dup(file.fd()));
  if (!ppd) {
    return false;
  }
  ppd_option_t* option = ppdFindOption(ppd, "OVSecureKey");
  // A missing option, an empty default and "None" in any case all count as no key.
  const bool has_key = option && option->defchoice[0] != '\0' && strcasecmp(option->defchoice, "None") != 0;
  ppdClose(ppd);
  return has_key;
}

}  // namespace

Http Connect() {
  return Http{httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectTimeoutMs,
                           nullptr)};
}

// TEXT is left as it was unless the transfer ends in HTTP_STATUS_OK. Other statuses are passed on,
// and HTTP_STATUS_ERROR also stands for a failure of the file in memory.
http_status_t GetText(http_t* http, const char* resource, std::string& text) {
  MemoryFile file;
  if (file.fd() < 0) {
    return HTTP_STATUS_ERROR;
  }
  const http_status_t status = cupsGetFd(http, resource, file.fd());
  if (status == HTTP_STATUS_OK && !file.Read(text)) {
    return HTTP_STATUS_ERROR;
  }
  return status;
}

http_status_t PutText(http_t* http, const char* resource, std::string_view text) {
  MemoryFile file;
  if (file.fd() < 0 || !file.Write(text)) {
    return HTTP_STATUS_ERROR;
  }
  return cupsPutFd(http, resource, file.fd());
}

bool WaitUntilClosed(http_t* http, Deadline deadline) {
  // Anything the scheduler sends now, unasked, ends the connection: its
  // end of file, or a TLS close.
  while (Before(deadline)) {
    const int fd = httpGetFd(http);
    if (fd < 0) {
      return true;
    }
    pollfd waiting{fd, POLLIN, 0};
    // Waiting in steps of 100 ms brings the loop back to its deadline test. Nothing is read from
    // the descriptor; that it is ready is enough.
    if (poll(&waiting, 1, 100) != 0) {
      return true;
    }
  }
  return false;
}

bool ReadWhenBack(Deadline deadline, std::string& text) {
  while (Before(deadline)) {
    // No connection, or a status other than OK, means another try after the pause. The deadline is
    // tested only between tries, and a single connection attempt may take up to kConnectTimeoutMs.
    if (Http http = Connect(); http && GetText(http.get(), kCupsdConfResource, text) == HTTP_STATUS_OK) {
      return true;
    }
    std::this_thread::sleep_for(kRetryPause);
  }
  return false;
}

std::vector<QueueFacts> QX210Queues(http_t* http, const std::vector<std::string>& extra, std::string& error) {
  static const char* const kWanted[] = {"printer-name", "printer-make-and-model", "printer-op-policy",
                                        "printer-is-shared", "member-names"};
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", std::size(kWanted), nullptr,
                kWanted);
  // cupsDoRequest frees REQUEST, but the response belongs to this function and is deleted on both
  // ways out. ListPrinters copies its strings, so PRINTERS stays usable afterwards.
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::vector<QueueFacts> queues;
  // A scheduler without queues answers "not found".
  if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    error = cupsLastErrorString();
    ippDelete(response);
    return queues;
  }
  const std::vector<Listed> printers = ListPrinters(response);
  ippDelete(response);
  // A name counts when the caller gave it in EXTRA or when its make and model begins with the
  // QX210 text, whatever follows. Class members go through the same test.
  const auto is_qx210 = [&](const std::string& name) {
    return std::find(extra.begin(), extra.end(), name) != extra.end() ||
           std::any_of(printers.begin(), printers.end(), [&](const Listed& printer) {
             return printer.name == name && printer.make_and_model.starts_with(kQX210MakeAndModel);
           });
  };
  // A job sent to a class is read under the class's policy, so a class
  // with a QX210 member counts as a QX210 queue.
  for (const Listed& printer : printers) {
    if (is_qx210(printer.name) || std::any_of(printer.members.begin(), printer.members.end(), is_qx210)) {
      queues.push_back({printer.name, printer.policy, printer.shared, ServesDefaultKey(http, printer.name)});
    }
  }
  for (const std::string& name : extra) {
    if (std::none_of(queues.begin(), queues.end(), [&](const QueueFacts& queue) { return queue.name == name; })) {
      // The queues found are returned all the same, so ERROR has to be looked at even when the
      // list is not empty. Of several missing names the last one is reported.
      error = "the scheduler has no queue " + name;
    }
  }
  return queues;
}

// A copy, because cupsServer() returns a pointer to storage that libcups owns.
std::string SchedulerName() { return cupsServer(); }

}  // namespace qx210admin
