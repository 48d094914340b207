#include "pdecore/PPDAccess.h"

#include <cstring>

#include "pdecore/Constants.h"

namespace {

struct LanguageEncoding {
  const char* name;
  CFStringEncoding encoding;
};

constexpr LanguageEncoding kLanguageEncodings[] = {
    {kPPDEncodingISOLatin1, kCFStringEncodingISOLatin1},   {kPPDEncodingWindowsANSI, kCFStringEncodingWindowsLatin1},
    {kPPDEncodingJIS83RKSJ, kCFStringEncodingMacJapanese}, {kPPDEncodingUTF8, kCFStringEncodingUTF8},
    {kPPDEncodingUTF8Short, kCFStringEncodingUTF8},
};

// The PPD address the session data holds in its first pointer-sized bytes;
// null for data that is not a data object or is too short to hold one.
ppd_file_t* PPDFromSessionData(CFTypeRef data) {
  if (data == nullptr || CFGetTypeID(data) != CFDataGetTypeID()) return nullptr;
  const auto* bytes = static_cast<CFDataRef>(data);
  if (CFDataGetLength(bytes) < static_cast<CFIndex>(sizeof(ppd_file_t*))) return nullptr;
  ppd_file_t* ppd = nullptr;
  std::memcpy(&ppd, CFDataGetBytePtr(bytes), sizeof ppd);
  return ppd;
}

}  // namespace

OSStatus GetPPDReference(PDECoreSession* session, ppd_file_t** ppd) {
  CFTypeRef data = nullptr;
  const OSStatus status = PMSessionGetDataFromSession(OVGetPMPrintSession(session), kPMPPDReference, &data);
  if (ppd != nullptr) *ppd = status == noErr ? PPDFromSessionData(data) : nullptr;
  return status;
}

void FreePPDReference(ppd_file_t*) {}

void GetCFStringEncodingFromPPD(ppd_file_t* ppd, CFStringEncoding* encoding) {
  if (encoding == nullptr) return;
  *encoding = kCFStringEncodingMacRoman;
  if (ppd == nullptr || ppd->lang_encoding == nullptr) return;
  for (const LanguageEncoding& entry : kLanguageEncodings) {
    if (std::strcmp(ppd->lang_encoding, entry.name) == 0) {
      *encoding = entry.encoding;
      return;
    }
  }
}
