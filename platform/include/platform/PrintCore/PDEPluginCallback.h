// The callback object: how a panel reaches the job's print session, print
// settings, page format and open PPD.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore/PMObject.h"
#include "platform/Runtime.h"

// The print dialog's callback object, handed to a panel when it is made.
// The dialog replaces the print settings and page format it holds as the
// job goes on; the panels ask for them anew at each use. Every message is
// counted so tests can see how often a panel asked.
class QX_PLATFORM_API PDEPluginCallback final : public NSObject {
 public:
  // The messages, in the order of callCount's index.
  enum Message : std::size_t { kPrintSession, kPrintSettings, kPageFormat, kPPDFile, kMessageCount };

  PDEPluginCallback();
  // A callback holding the four (the objects retained, the PPD borrowed
  // from the dialog).
  PDEPluginCallback(PMPrintSession session, PMPrintSettings settings, PMPageFormat format, ppd_file_t* ppd);
  ~PDEPluginCallback() override;

  PMPrintSession printSession();
  PMPrintSettings printSettings();
  PMPageFormat pageFormat();
  ppd_file_t* ppdFile();

  void setPrintSettings(PMPrintSettings settings);
  void setPageFormat(PMPageFormat format);

  // How often message was sent since creation or the last reset.
  unsigned callCount(Message message) const;
  // The same by selector name ("printSession"); 0 for any other name.
  unsigned callCount(std::string_view selector) const;
  void resetCallCounts();

 private:
  CFRef<PMPrintSession> session_;
  CFRef<PMPrintSettings> settings_;
  CFRef<PMPageFormat> format_;
  ppd_file_t* ppd_ = nullptr;
  std::array<unsigned, kMessageCount> calls_{};
};

// The registered class "PDEPluginCallback".
QX_PLATFORM_API const NSClass* PDEPluginCallbackClass();
