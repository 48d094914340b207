#include "Alerts.h"

#include <sstream>
#include <string>

#include "platform/AppKit/NSAlert.h"

namespace printdialog {
namespace {

// An alert text lists one message a line; each non-empty line is reported.
void ReportLines(const std::string& text, std::ostream& err) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty()) {
      err << "alert: " << line << "\n";
    }
  }
}

}  // namespace

void StartAlerts() {
  NSAlert::setModalHandler(nullptr);
  NSAlert::clearShownAlerts();
}

size_t ReportAlerts(std::ostream& err) {
  const std::vector<NSAlertRecord> alerts = NSAlert::copyShownAlerts();
  NSAlert::clearShownAlerts();
  for (const NSAlertRecord& alert : alerts) {
    ReportLines(alert.messageText, err);
    ReportLines(alert.informativeText, err);
  }
  return alerts.size();
}

}  // namespace printdialog
