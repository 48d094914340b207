#include "pdecore/PPDAccess.h"

#include <cstring>

#include "pdecore/Constants.h"

namespace {

// How a marking rule converts the keyword and the choice key: into buffers
// of this size (the terminator included), in this encoding, an empty text
// allowed or not.
struct MarkRule {
  CFIndex bufferSize;
  CFStringEncoding encoding;
  bool emptyAllowed;
};

constexpr CFIndex kMarkBufferSize = 255;
static_assert(PPD_MAX_NAME <= kMarkBufferSize, "the UTF-8 rule's texts must fit the marking buffers");

constexpr MarkRule kMarkASCII{kMarkBufferSize, kCFStringEncodingASCII, true};
constexpr MarkRule kMarkUTF8{PPD_MAX_NAME, kCFStringEncodingUTF8, false};

void MarkChoice(const MarkRule& rule, ppd_file_t* ppd, CFStringRef keyword, CFStringRef choice) {
  char keywordText[kMarkBufferSize];
  char choiceText[kMarkBufferSize];
  if (ppd == nullptr || !CFStringGetCString(keyword, keywordText, rule.bufferSize, rule.encoding) ||
      !CFStringGetCString(choice, choiceText, rule.bufferSize, rule.encoding))
    return;
  if (!rule.emptyAllowed && (keywordText[0] == '\0' || choiceText[0] == '\0')) return;
  if (!ppdIsMarked(ppd, keywordText, choiceText)) ppdMarkOption(ppd, keywordText, choiceText);
}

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

void PPDMarkChoiceASCII(ppd_file_t* ppd, CFStringRef keyword, CFStringRef choice) {
  MarkChoice(kMarkASCII, ppd, keyword, choice);
}

void PPDMarkChoiceUTF8(ppd_file_t* ppd, CFStringRef keyword, CFStringRef choice) {
  MarkChoice(kMarkUTF8, ppd, keyword, choice);
}
