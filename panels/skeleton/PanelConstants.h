// The texts both panels share: strings-table keys, selectors, outlet names
// and system-log lines. They are the system's own and stay byte for byte.
#pragma once

// Strings-table keys.
inline constexpr char kStringKeyPanelTitle[] = "PDETitle";
inline constexpr char kStringKeyEmptyAlert[] = "EmptyStringAlert";
inline constexpr char kStringKeyEmptyAlertOnChange[] = "EmptyStringAlertOnChange";

// The notification selector and the view outlet of the nib.
inline constexpr char kSelectorUpdatePaperSize[] = "updatePaperSize:";
inline constexpr char kOutletPanelView[] = "pdeView";

// What follows a panel's log prefix ("[JobAccount]updateUI").
inline constexpr char kLogUpdateUI[] = "updateUI";
inline constexpr char kLogSummaryInfo[] = "summaryInfo";
inline constexpr char kLogAction[] = "Action";
