// The scheduler that CUPS_SERVER names (the local one by default), as any
// CUPS client reaches it through libcups: its files over HTTP, its queues
// over IPP.
#pragma once

#include <cups/cups.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Findings.h"

namespace qx210admin {

inline constexpr char kCupsdConfResource[] = "/admin/conf/cupsd.conf";

using Deadline = std::chrono::steady_clock::time_point;

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

// A connection to the scheduler, or null when it does not answer.
Http Connect();

// The scheduler's file at RESOURCE into TEXT; HTTP_STATUS_OK when it gave
// it. Authenticates as libcups does (the local root over the domain socket,
// a password prompt elsewhere).
http_status_t GetText(http_t* http, const char* resource, std::string& text);

// TEXT uploaded as RESOURCE; HTTP_STATUS_CREATED when the scheduler took it.
http_status_t PutText(http_t* http, const char* resource, std::string_view text);

// Waits until the scheduler ends the connection, as it does when it
// restarts after taking a new cupsd.conf; false at the deadline.
bool WaitUntilClosed(http_t* http, Deadline deadline);

// The cupsd.conf that the scheduler serves once it answers again, into
// TEXT; false when it did not answer by the deadline.
bool ReadWhenBack(Deadline deadline, std::string& text);

// The QX210 queues (printer-make-and-model of the QX210's PPD), the queues
// named in EXTRA (queues that forward to one) and the classes with one of
// these among their members, with their policy, sharing and whether their
// PPD has a key as its default. ERROR says what
// failed when the scheduler did not list its queues.
std::vector<QueueFacts> QX210Queues(http_t* http, const std::vector<std::string>& extra, std::string& error);

// The scheduler as libcups names it ("/run/cups/cups.sock", "host:631").
std::string SchedulerName();

}  // namespace qx210admin
