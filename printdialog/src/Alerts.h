// The alerts the panels show: the host answers each with its default button
// and reports it on standard error as "alert: TEXT", one line for each line
// of its texts.
#pragma once

#include <ostream>

namespace printdialog {

// Forgets the alerts shown so far; later ones are answered by default.
void StartAlerts();
// Writes the alerts shown since the last call and forgets them; answers how
// many there were.
size_t ReportAlerts(std::ostream& err);

}  // namespace printdialog
