// The printing system of the print dialog: print session, print settings,
// page format, printer and paper, the callback object that the dialog hands
// to its panels, and the calls the dialog host makes to set all of it up.
//
// Every operation returns an OSStatus: 0 (noErr) on success,
// kPMInvalidParameter (-50) when a required argument is null, otherwise one
// of the kPM... statuses below. Out arguments are written only on success
// unless a function says otherwise.
//
// Ownership follows the values' rule: Create and Copy results are new
// references the caller releases (PMRelease or CFRelease); Get results are
// borrowed from their owner. The handles are CFObjects, so CFRef works on
// them too.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <cups/cups.h>
#include <cups/ppd.h>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

using OSStatus = int32_t;

inline constexpr OSStatus noErr = 0;
// A required argument is null, or a value is of the wrong kind.
inline constexpr OSStatus kPMInvalidParameter = -50;
// Nothing is stored under the key (print settings, session data).
inline constexpr OSStatus kPMKeyNotFound = -30870;
// The print-settings value under the key was stored locked.
inline constexpr OSStatus kPMKeyLocked = -30871;
// A number outside what the operation accepts (an orientation code, a
// paper size, a data format).
inline constexpr OSStatus kPMValueOutOfRange = -30872;
// The session has no current printer.
inline constexpr OSStatus kPMInvalidPrinter = -30873;
// The page format has no paper.
inline constexpr OSStatus kPMInvalidPaper = -30874;
// A data representation that cannot be read, or settings that cannot be
// written as one (a value that is not a property-list value).
inline constexpr OSStatus kPMInvalidData = -30875;

// The opaque handles: one class per kind of object, told apart by a tag.
// Only the functions below make them.
template <class Tag>
class QX_PLATFORM_API OpaquePMObject : public CFObject {
 protected:
  OpaquePMObject() = default;
};
using OpaquePMPrintSession = OpaquePMObject<struct PMPrintSessionTag>;
using OpaquePMPrintSettings = OpaquePMObject<struct PMPrintSettingsTag>;
using OpaquePMPageFormat = OpaquePMObject<struct PMPageFormatTag>;
using OpaquePMPrinter = OpaquePMObject<struct PMPrinterTag>;
using OpaquePMPaper = OpaquePMObject<struct PMPaperTag>;

using PMPrintSession = OpaquePMPrintSession*;
using PMPrintSettings = OpaquePMPrintSettings*;
using PMPageFormat = OpaquePMPageFormat*;
using PMPrinter = OpaquePMPrinter*;
using PMPaper = OpaquePMPaper*;
using PMObject = CFTypeRef;

// A rectangle in points.
struct PMRect {
  double top;
  double left;
  double bottom;
  double right;
};
// The unprintable border of a paper on each side, in points.
using PMPaperMargins = PMRect;

using PMOrientation = int16_t;
inline constexpr PMOrientation kPMPortrait = 1;
inline constexpr PMOrientation kPMLandscape = 2;
inline constexpr PMOrientation kPMReversePortrait = 3;
inline constexpr PMOrientation kPMReverseLandscape = 4;

using PMDataFormat = uint32_t;
// An XML property list.
inline constexpr PMDataFormat kPMDataFormatXMLDefault = 0;

// Session data key: a CFData whose first sizeof(ppd_file_t*) bytes hold the
// address of the PPD record the dialog opened for the current printer.
extern QX_PLATFORM_API const CFStringRef kPMPPDReference;
// Posted by the dialog when the destination paper of the print settings
// changes; the object is the print settings.
extern QX_PLATFORM_API const CFStringRef kPMPrintDestinationPaperDidChangeNotification;
// Print-settings key: a number telling how the document's pages map onto
// the destination paper.
extern QX_PLATFORM_API const CFStringRef kPMPageToPaperMappingTypeKey;
inline constexpr int32_t kPMPageToPaperMappingNone = 1;
// The document is scaled to the destination paper.
inline constexpr int32_t kPMPageToPaperMappingScaleToFit = 2;

// ------------------------------------------------------------ objects

QX_PLATFORM_API OSStatus PMRetain(PMObject object);
QX_PLATFORM_API OSStatus PMRelease(PMObject object);

// ------------------------------------------------------------ print session

QX_PLATFORM_API OSStatus PMCreateSession(PMPrintSession* session);
// Makes printer (retained) the session's current printer.
QX_PLATFORM_API OSStatus PMSessionSetCurrentPMPrinter(PMPrintSession session, PMPrinter printer);
// The current printer, borrowed; kPMInvalidPrinter (and null) when there
// is none.
QX_PLATFORM_API OSStatus PMSessionGetCurrentPrinter(PMPrintSession session, PMPrinter* printer);
// Stores data (retained) under key, replacing what was there.
QX_PLATFORM_API OSStatus PMSessionSetDataInSession(PMPrintSession session, CFStringRef key, CFTypeRef data);
// The data under key, borrowed; kPMKeyNotFound (and null) when there is none.
QX_PLATFORM_API OSStatus PMSessionGetDataFromSession(PMPrintSession session, CFStringRef key, CFTypeRef* data);
// For the dialog host: stores ppd, which the host opened and keeps open for
// the session, as the kPMPPDReference data.
QX_PLATFORM_API OSStatus PMSessionSetPPDReference(PMPrintSession session, ppd_file_t* ppd);

// ------------------------------------------------------------ printer and paper

// A printer (the dialog's view of a print queue) with no papers yet.
QX_PLATFORM_API OSStatus PMPrinterCreate(CFStringRef printerID, CFStringRef name, PMPrinter* printer);
// The queue's identifier; null for a null printer.
QX_PLATFORM_API CFStringRef PMPrinterGetID(PMPrinter printer);
QX_PLATFORM_API CFStringRef PMPrinterGetName(PMPrinter printer);
// The printer's papers (PMPaper elements) in the order they were made,
// borrowed.
QX_PLATFORM_API OSStatus PMPrinterGetPaperList(PMPrinter printer, CFArrayRef* papers);
// For the dialog host: adds one paper for every choice of ppd's "PageSize"
// option, in PPD order, identified by the choice keyword and named by its
// text, with the PPD's paper dimensions and imageable margins. Choices
// without a usable fixed size (the custom size, an imageable area outside
// the paper) are passed over; a PPD without page sizes adds nothing.
QX_PLATFORM_API OSStatus PMPrinterAddPapersFromPPD(PMPrinter printer, ppd_file_t* ppd);

// A paper of width x height points with the given margins, added to the
// printer's papers; name is its display name. kPMValueOutOfRange for a
// size that is not positive and finite or margins that are negative or
// leave no printable area.
QX_PLATFORM_API OSStatus PMPaperCreateCustom(PMPrinter printer, CFStringRef paperID, CFStringRef name, double width,
                                             double height, const PMPaperMargins* margins, PMPaper* paper);
QX_PLATFORM_API OSStatus PMPaperGetID(PMPaper paper, CFStringRef* paperID);
QX_PLATFORM_API OSStatus PMPaperGetWidth(PMPaper paper, double* width);
QX_PLATFORM_API OSStatus PMPaperGetHeight(PMPaper paper, double* height);
QX_PLATFORM_API OSStatus PMPaperGetMargins(PMPaper paper, PMPaperMargins* margins);
// The paper's display name (new string): the name it was made with, which
// for papers from a PPD is the text of its PageSize choice.
QX_PLATFORM_API OSStatus PMPaperCreateLocalizedName(PMPaper paper, PMPrinter printer, CFStringRef* name);

// ------------------------------------------------------------ page format

// A portrait page format without a paper.
QX_PLATFORM_API OSStatus PMCreatePageFormat(PMPageFormat* format);
QX_PLATFORM_API OSStatus PMCreatePageFormatWithPMPaper(PMPageFormat* format, PMPaper paper);
QX_PLATFORM_API OSStatus PMPageFormatSetPaper(PMPageFormat format, PMPaper paper);
// The format's paper, borrowed; kPMInvalidPaper (and null) when it has
// none.
QX_PLATFORM_API OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper);
// kPMValueOutOfRange for a code other than kPMPortrait..kPMReverseLandscape.
QX_PLATFORM_API OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation);
QX_PLATFORM_API OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation);
// The whole paper in page coordinates, whose origin is the top left corner
// of the printable area, before orientation is applied: top = -top margin,
// left = -left margin, bottom = height - top margin, right = width - left
// margin. kPMInvalidPaper without a paper.
QX_PLATFORM_API OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* rect);
// A new portrait page format from the data representation of print
// settings, whose paper is the settings' destination paper (none when the
// settings had none). kPMInvalidData for data that is not such a
// representation.
QX_PLATFORM_API OSStatus PMPageFormatCreateWithDataRepresentation(CFDataRef data, PMPageFormat* format);

// ------------------------------------------------------------ print settings

QX_PLATFORM_API OSStatus PMCreatePrintSettings(PMPrintSettings* settings);
// The stored object itself, borrowed: a mutable dictionary read here and
// changed in place changes the settings. kPMKeyNotFound (and null) when
// nothing is stored under key.
QX_PLATFORM_API OSStatus PMPrintSettingsGetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef* value);
// The keys of the settings' entries (a new array of strings), in no set
// order.
QX_PLATFORM_API OSStatus PMPrintSettingsCopyKeys(PMPrintSettings settings, CFArrayRef* keys);
// Stores value (retained, not copied) under key; a null value removes the
// entry. A locked entry cannot be replaced or removed afterwards
// (kPMKeyLocked).
QX_PLATFORM_API OSStatus PMPrintSettingsSetValue(PMPrintSettings settings, CFStringRef key, CFTypeRef value,
                                                 Boolean locked);
// The paper the job will be printed on, borrowed; kPMInvalidPaper (and
// null) when none is set.
QX_PLATFORM_API OSStatus PMPrintSettingsGetDestinationPaper(PMPrintSettings settings, PMPaper* paper);
QX_PLATFORM_API OSStatus PMPrintSettingsSetDestinationPaper(PMPrintSettings settings, PMPaper paper);
// For the dialog host: sets the destination paper and, when it differs from
// the one before, posts kPMPrintDestinationPaperDidChangeNotification with
// the settings as object through the default notification center.
QX_PLATFORM_API OSStatus PMPrintSettingsChangeDestinationPaper(PMPrintSettings settings, PMPaper paper);
// The settings as an XML property list (new data): their values, which
// must all be property-list values, their locked keys and their destination
// paper. kPMValueOutOfRange for another format.
QX_PLATFORM_API OSStatus PMPrintSettingsCreateDataRepresentation(PMPrintSettings settings, CFDataRef* data,
                                                                 PMDataFormat format);
// New print settings from such data, with mutable containers.
QX_PLATFORM_API OSStatus PMPrintSettingsCreateWithDataRepresentation(CFDataRef data, PMPrintSettings* settings);
// The job options of the settings, for the dialog to hand the job to CUPS:
// every top-level entry whose key and value are both strings becomes an
// option of the same name and value (UTF-8) through cupsAddOption; other
// entries, and strings holding a NUL or a lone surrogate, are skipped. CUPS
// compares names ignoring case, so of two keys differing only in case the
// later entry wins. *options is a new array in CUPS's order, which the
// caller frees with cupsFreeOptions(*count, *options).
QX_PLATFORM_API OSStatus PMPrintSettingsCopyJobOptions(PMPrintSettings settings, int* count, cups_option_t** options);

// ------------------------------------------------------------ callback object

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
