#include "pdecore/CoreSession.h"

#include "pdecore/Status.h"

namespace {

// Asks the callback object with query into *result: 0, or -1 when there is
// no record, nowhere to store the answer, or no answer.
template <class T>
OSStatus AskCallback(PDECoreSession* session, T* result, T (PDEPluginCallback::*query)()) {
  if (session == nullptr || result == nullptr) return kOVNotFound;
  *result = send(session->object, query);
  return *result != nullptr ? noErr : kOVNotFound;
}

}  // namespace

PMPrintSession OVGetPMPrintSession(PDECoreSession* session) {
  if (session == nullptr) return nullptr;
  if (session->session == nullptr) session->session = send(session->object, &PDEPluginCallback::printSession);
  return session->session;
}

OSStatus OVGetPrintSettings(PDECoreSession* session, PMPrintSettings* settings) {
  return AskCallback(session, settings, &PDEPluginCallback::printSettings);
}

OSStatus OVGetPageFormat(PDECoreSession* session, PMPageFormat* format) {
  return AskCallback(session, format, &PDEPluginCallback::pageFormat);
}

PDECoreContext* OVPDECoreGetContextArgument(PDECoreSession* session) {
  return session != nullptr ? session->Context : nullptr;
}
