// The print dialog's callback object: how a panel reaches the job's print
// session, print settings, page format and open PPD.
#include <array>

#include "PrintCoreObjects.h"
#include "platform/PrintCore/PDEPluginCallback.h"

namespace {

// The selectors, indexed by PDEPluginCallback::Message.
constexpr std::array<std::string_view, PDEPluginCallback::kMessageCount> kSelectors = {"printSession", "printSettings",
                                                                                       "pageFormat", "ppdFile"};

}  // namespace

const NSClass* PDEPluginCallbackClass() {
  static const NSClass* const registered = NSRegisterClass(NSClassMake<PDEPluginCallback>(
      "PDEPluginCallback", NSClassFromString("NSObject"), {kSelectors.begin(), kSelectors.end()}));
  return registered;
}

PDEPluginCallback::PDEPluginCallback() { setClass(PDEPluginCallbackClass()); }

PDEPluginCallback::PDEPluginCallback(PMPrintSession session, PMPrintSettings settings, PMPageFormat format,
                                     ppd_file_t* ppd)
    : session_(CFRef<PMPrintSession>::retain(session)),
      settings_(CFRef<PMPrintSettings>::retain(settings)),
      format_(CFRef<PMPageFormat>::retain(format)),
      ppd_(ppd) {
  setClass(PDEPluginCallbackClass());
}

PDEPluginCallback::~PDEPluginCallback() = default;

PMPrintSession PDEPluginCallback::printSession() {
  ++calls_[kPrintSession];
  return session_.get();
}

PMPrintSettings PDEPluginCallback::printSettings() {
  ++calls_[kPrintSettings];
  return settings_.get();
}

PMPageFormat PDEPluginCallback::pageFormat() {
  ++calls_[kPageFormat];
  return format_.get();
}

ppd_file_t* PDEPluginCallback::ppdFile() {
  ++calls_[kPPDFile];
  return ppd_;
}

void PDEPluginCallback::setPrintSettings(PMPrintSettings settings) {
  settings_ = CFRef<PMPrintSettings>::retain(settings);
}

void PDEPluginCallback::setPageFormat(PMPageFormat format) { format_ = CFRef<PMPageFormat>::retain(format); }

unsigned PDEPluginCallback::callCount(Message message) const { return message < kMessageCount ? calls_[message] : 0; }

unsigned PDEPluginCallback::callCount(std::string_view selector) const {
  for (std::size_t i = 0; i < kMessageCount; ++i) {
    if (kSelectors[i] == selector) {
      return calls_[i];
    }
  }
  return 0;
}

void PDEPluginCallback::resetCallCounts() { calls_.fill(0); }
