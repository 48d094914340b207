/*
 * Works out which paper name a print session stands for, from its page format, its print settings
 * and its PPD. GetPaperNameByStandardTicketArgument leads: it gathers the document's paper name
 * and rectangle, lets DocumentPageSize choose an answer, and replaces that with the destination
 * paper when the job is scaled to fit. Both kinds of name end in LocalizedNameForCurrentPrinter,
 * and TakeName turns a missing one into an error. PPD choices are known by key while the printing
 * system gives display names, so a destination name is first looked up as an alias.
 */
#include "pdecore/PaperGeometry.h"

#include <cmath>

#include "pdecore/CoreContext.h"
#include "pdecore/PPDAccess.h"
#include "pdecore/PPDUIOption.h"
#include "pdecore/PrintSettingsAccess.h"
#include "pdecore/Status.h"

namespace {

bool IsString(CFStringRef name) { return name != nullptr && CFGetTypeID(name) == CFStringGetTypeID(); }

// A name that came back from the printing system into *name, or
// kOVNoPaperName when there is none.
OSStatus TakeName(OSStatus status, CFRef<CFStringRef>& found, CFRef<CFStringRef>* name) {
  // The call's own error goes first; kOVNoPaperName is only for a call that succeeded without
  // giving a string.
  if (status != noErr) return status;
  if (!IsString(found.get())) return kOVNoPaperName;
  if (name != nullptr) *name = std::move(found);
  return noErr;
}

// The display name of paper for the session's current printer into *name;
// no name, and 0, without a current printer.
OSStatus LocalizedNameForCurrentPrinter(PDECoreSession* session, PMPaper paper, CFRef<CFStringRef>* name) {
  PMPrinter printer = nullptr;
  if (PMSessionGetCurrentPrinter(OVGetPMPrintSession(session), &printer) != noErr || printer == nullptr) return noErr;
  CFStringRef made = nullptr;
  const OSStatus status = PMPaperCreateLocalizedName(paper, printer, &made);
  name->reset(made);
  return status;
}

// The first answer: the page size of the rectangle's size, the document's
// own name for a custom size within the limits, else the default page size.
CFRef<CFStringRef> DocumentPageSize(PDECoreSession* session, _PPDUIOption* papers, const PMRect& rect,
                                    CFRef<CFStringRef> documentName) {
  CFStringRef key = nullptr;
  // The key belongs to papers, so it is retained for the caller. A size that equals a PPD choice
  // wins even when it also lies within the custom limits.
  if (PPDPaperSizeFindAdjustedPMRect(papers, &rect, &key)) return CFRef<CFStringRef>::retain(key);
  if (IsCustomPaperSizeWithinRange(session, &rect)) return documentName;
  // The default is taken only when its index lies inside the choices: with 5 choices, 0 to 4.
  if (papers == nullptr || papers->numChoices <= 0 || !papers->choices || papers->defIndex < 0 ||
      papers->defIndex >= papers->numChoices)
    return nullptr;
  return CFRef<CFStringRef>::retain(papers->choices[papers->defIndex].key.get());
}

}  // namespace

CFRef<CFStringRef> GetPaperNameByStandardTicketArgument(PDECoreSession* session) {
  if (session == nullptr) return nullptr;
  _PPDUIOption* papers = PDECoreGetPPDPapers(session);
  CFRef<CFStringRef> documentName;
  PMRect rect{};
  int32_t orientation = 0;
  // A failure of any of these reads ends without an answer, even where the default page size could
  // have been found.
  if (GetDocumentPaperName(session, &documentName) != noErr || GetDocumentPaperRect(session, &rect) != noErr ||
      GetDocumentOrientation(session, &orientation) != noErr)
    return nullptr;
  CFRef<CFStringRef> answer = DocumentPageSize(session, papers, rect, std::move(documentName));
  // Without scaling, the document's paper is the answer. With it, the sheet is the destination
  // paper, and the document's answer serves only when that name cannot be had.
  if (!IsDocumentUseFitToPage(session)) return answer;
  CFRef<CFStringRef> destination;
  if (GetDestinationPaperName(session, &destination) != noErr) return answer;
  // A destination name that is no choice's alias is returned as it is, so the result may be a PPD
  // key or a display name.
  if (CFStringRef key = PPDUIOptionAliasToKey(papers, destination.get())) return CFRef<CFStringRef>::retain(key);
  return destination;
}

OSStatus GetDocumentPaperName(PDECoreSession* session, CFRef<CFStringRef>* name) {
  PMPageFormat format = nullptr;
  const OSStatus status = OVGetPageFormat(session, &format);
  if (status != noErr) return status;
  CFRef<CFStringRef> found;
  // found is filled by the inner call before TakeName reads it, since TakeName takes it by
  // reference.
  return TakeName(OVPageFormatGetPaperName(session, format, &found), found, name);
}

OSStatus GetDocumentPaperRect(PDECoreSession* session, PMRect* rect) { return OVGetDocumentPaperRect(session, rect); }

OSStatus GetDocumentOrientation(PDECoreSession* session, int32_t* orientation) {
  PMPageFormat format = nullptr;
  OSStatus status = OVGetPageFormat(session, &format);
  if (status != noErr) return status;
  PMOrientation code = 0;
  status = OVPageFormatGetOrientation(format, &code);
  if (status == noErr && orientation != nullptr) *orientation = code;
  return status;
}

// Both limits are inclusive and each side is tested on its own: with a minimum of 100 and a
// maximum of 600, a width of 600 passes and 601 does not. The sides are not swapped to make a
// turned sheet fit.
bool IsCustomPaperSizeWithinRange(PDECoreSession* session, const PMRect* rect) {
  ppd_file_t* ppd = nullptr;
  GetPPDReference(session, &ppd);
  // GetPPDReference sets ppd to null when it fails, so this test covers its status too.
  if (ppd == nullptr || rect == nullptr) return false;
  // The PPD's limits are floats; rounding the sides the same way keeps a size exactly on a limit
  // inside it. The absolute value makes the order of the edges irrelevant.
  const float width = static_cast<float>(std::fabs(rect->right - rect->left));
  const float height = static_cast<float>(std::fabs(rect->bottom - rect->top));
  const bool within = ppd->custom_min[0] <= width && width <= ppd->custom_max[0] && ppd->custom_min[1] <= height &&
                      height <= ppd->custom_max[1];
  FreePPDReference(ppd);
  return within;
}

bool IsDocumentUseFitToPage(PDECoreSession* session) {
  PMPrintSettings settings = nullptr;
  if (OVGetPrintSettings(session, &settings) != noErr) return false;
  CFTypeRef value = nullptr;
  // A missing entry, a failed read or a value that is not a number all mean no scaling; the type
  // is checked before the cast below relies on it.
  if (!OVIsPrintSettingsItem(settings, kPMPageToPaperMappingTypeKey) ||
      OVPrintSettingsGetCFNumber(settings, kPMPageToPaperMappingTypeKey, &value) != noErr || value == nullptr ||
      CFGetTypeID(value) != CFNumberGetTypeID())
    return false;
  int32_t mapping = 0;
  return CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &mapping) &&
         mapping == kPMPageToPaperMappingScaleToFit;
}

OSStatus GetDestinationPaperName(PDECoreSession* session, CFRef<CFStringRef>* name) {
  PMPrintSettings settings = nullptr;
  const OSStatus status = OVGetPrintSettings(session, &settings);
  if (status != noErr) return status;
  CFRef<CFStringRef> found;
  return TakeName(OVPrintSettingsGetPaperName(session, settings, &found), found, name);
}

OSStatus OVPageFormatGetPaperName(PDECoreSession* session, PMPageFormat format, CFRef<CFStringRef>* name) {
  if (name == nullptr) return kPMInvalidParameter;
  // Cleared first, so that a return without a paper or a current printer leaves no old name
  // behind. Such a return is noErr with a null name, which TakeName reports as kOVNoPaperName.
  name->reset();
  if (format == nullptr) return noErr;
  PMPaper paper = nullptr;
  const OSStatus status = PMGetPageFormatPaper(format, &paper);
  if (status != noErr) return status;
  return LocalizedNameForCurrentPrinter(session, paper, name);
}

OSStatus OVPrintSettingsGetPaperName(PDECoreSession* session, PMPrintSettings settings, CFRef<CFStringRef>* name) {
  if (settings == nullptr || name == nullptr) return kPMInvalidParameter;
  name->reset();
  CFDataRef data = nullptr;
  // The paper is reached by a detour: the settings are written out as data, a page format is made
  // from that data, and the format is asked for its paper.
  PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault);
  const auto representation = CFRef<CFDataRef>::adopt(data);
  PMPageFormat made = nullptr;
  PMPageFormatCreateWithDataRepresentation(representation.get(), &made);
  // Adopted so that the format is released on return; paper is used only while format is still in
  // scope.
  const auto format = CFRef<PMPageFormat>::adopt(made);
  PMPaper paper = nullptr;
  PMGetPageFormatPaper(format.get(), &paper);
  // No paper is not an error here: the name stays null and the caller decides what that means.
  if (paper == nullptr) return noErr;
  LocalizedNameForCurrentPrinter(session, paper, name);
  return noErr;
}

OSStatus OVGetDocumentPaperRect(PDECoreSession* session, PMRect* rect) {
  // Without a session record the call fails as a missing object does.
  if (session == nullptr) return kOVNotFound;
  PMPageFormat format = nullptr;
  OVGetPageFormat(session, &format);
  return PMGetUnadjustedPaperRect(format, rect);
}

OSStatus OVPageFormatGetOrientation(PMPageFormat format, PMOrientation* orientation) {
  return PMGetOrientation(format, orientation);
}
