// The status of every printing-system operation, on success and on each way
// it can fail: null arguments give kPMInvalidParameter instead of a crash,
// missing things their own status.
#include <cmath>
#include <functional>
#include <limits>

#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;

// One row of the table that drives this whole file: a name, a call made on a fresh Job, and the
// status it must return. The test instantiation at the end turns each row of kCases into a test of
// its own, which builds a Job, runs the call and compares the result. Rows that also check an
// output return the real status only if the output is right, and -1 otherwise, so a wrong output
// shows up as a wrong status. Helpers such as Made and CustomPaper keep the rows short and release
// what they create.
struct StatusCase {
  const char* name;
  std::function<OSStatus(Job&)> call;
  OSStatus expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase. A failure then shows the name of the case instead of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// Zero margins are acceptable, so the size cases that use them can be refused for the width or
// height alone.
constexpr PMPaperMargins kNoMargins{0, 0, 0, 0};
// Comparisons with NaN are false, so a check such as "width <= 0" would let it through; the range
// check has to be written so that it catches this value as well.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Creates into a local and releases what was made, so cases do not leak.
template <class T, class F>
OSStatus Made(F create) {
  // T has to be named by the caller because it appears only inside the function, while F is
  // deduced. That lets a plain function such as PMCreateSession be passed as well as a lambda.
  T made = nullptr;
  const OSStatus status = create(&made);
  if (status == noErr) {
    // A status of noErr is not enough: success must also deliver an object.
    EXPECT_NE(made, nullptr);
  }
  CFRelease(made);
  return status;
}

// The printer, ID and name are always valid here, so a refusal can only come from the size or the
// margins. The margins are passed by reference and handed on as a pointer, so a null pointer has
// to be tested by calling PMPaperCreateCustom directly.
OSStatus CustomPaper(Job& job, double width, double height, const PMPaperMargins& margins) {
  return Made<PMPaper>([&](PMPaper* paper) {
    return PMPaperCreateCustom(job.printer.get(), CFSTR("X"), CFSTR("X"), width, height, &margins, paper);
  });
}

// Serializes the job's settings and releases the data at once; only the status matters to the
// cases, not the bytes.
OSStatus SettingsData(Job& job, PMDataFormat format) {
  return Made<CFDataRef>(
      [&](CFDataRef* data) { return PMPrintSettingsCreateDataRepresentation(job.settings.get(), data, format); });
}

CFRef<CFDataRef> Bytes(std::string_view text) {
  // The length comes from the view, so the terminating zero of a literal is not part of the data:
  // Bytes("x") holds one byte.
  return Adopt(CFDataCreate(reinterpret_cast<const uint8_t*>(text.data()), static_cast<CFIndex>(text.size())));
}

// Rows are grouped by the kind of object. A failure row as a rule spoils one argument and keeps
// the others valid, so the status can be traced to that argument. A case may freely change its
// Job, because the next one gets a new Job.
const StatusCase kCases[] = {
    // Objects.
    {"RetainPaper", [](Job& j) { return PMRetain(j.a4.get()) == noErr ? PMRelease(j.a4.get()) : -1; }, noErr},
    {"RetainNull", [](Job&) { return PMRetain(nullptr); }, kPMInvalidParameter},
    {"ReleaseNull", [](Job&) { return PMRelease(nullptr); }, kPMInvalidParameter},
    {"RetainString", [](Job&) { return PMRetain(CFSTR("not a printing object")); }, kPMInvalidParameter},

    // Print session.
    {"CreateSession", [](Job&) { return Made<PMPrintSession>(PMCreateSession); }, noErr},
    {"CreateSessionNullOut", [](Job&) { return PMCreateSession(nullptr); }, kPMInvalidParameter},
    {"SetCurrentPrinter", [](Job& j) { return PMSessionSetCurrentPMPrinter(j.session.get(), j.printer.get()); }, noErr},
    {"SetCurrentPrinterNullSession", [](Job& j) { return PMSessionSetCurrentPMPrinter(nullptr, j.printer.get()); },
     kPMInvalidParameter},
    {"SetCurrentPrinterNullPrinter", [](Job& j) { return PMSessionSetCurrentPMPrinter(j.session.get(), nullptr); },
     kPMInvalidParameter},
    {"GetCurrentPrinter",
     [](Job& j) {
       PMPrinter printer = nullptr;
       const OSStatus status = PMSessionGetCurrentPrinter(j.session.get(), &printer);
       // The job's session already has this printer as its current one. Returning -1 on a
       // different handle makes the row fail even if the call reported success.
       return printer == j.printer.get() ? status : -1;
     },
     noErr},
    {"GetCurrentPrinterNoneSet",
     [](Job&) {
       // The job's own session has a printer, so this case needs a bare one. Adopt takes over the
       // new session and releases it when the lambda returns.
       auto session = Adopt([] {
         PMPrintSession made = nullptr;
         PMCreateSession(&made);
         return made;
       }());
       // The address 1 is a marker that is never dereferenced. Finding null afterwards proves that
       // the call cleared its output even though it failed.
       PMPrinter printer = reinterpret_cast<PMPrinter>(1);
       const OSStatus status = PMSessionGetCurrentPrinter(session.get(), &printer);
       return printer == nullptr ? status : -1;
     },
     kPMInvalidPrinter},
    {"GetCurrentPrinterNullSession",
     [](Job&) {
       PMPrinter printer = nullptr;
       return PMSessionGetCurrentPrinter(nullptr, &printer);
     },
     kPMInvalidParameter},
    {"GetCurrentPrinterNullOut", [](Job& j) { return PMSessionGetCurrentPrinter(j.session.get(), nullptr); },
     kPMInvalidParameter},
    {"GetCurrentPrinterFromSettingsHandle",
     [](Job& j) {
       PMPrinter printer = nullptr;
       // The handle is not null and the object is alive, but it is of the wrong kind. A null check
       // alone would accept it, so the call has to look at the type of the object.
       return PMSessionGetCurrentPrinter(reinterpret_cast<PMPrintSession>(j.settings.get()), &printer);
     },
     kPMInvalidParameter},
    {"SetData", [](Job& j) { return PMSessionSetDataInSession(j.session.get(), CFSTR("k"), CFSTR("v")); }, noErr},
    {"SetDataNullSession", [](Job&) { return PMSessionSetDataInSession(nullptr, CFSTR("k"), CFSTR("v")); },
     kPMInvalidParameter},
    {"SetDataNullKey", [](Job& j) { return PMSessionSetDataInSession(j.session.get(), nullptr, CFSTR("v")); },
     kPMInvalidParameter},
    {"SetDataNullData", [](Job& j) { return PMSessionSetDataInSession(j.session.get(), CFSTR("k"), nullptr); },
     kPMInvalidParameter},
    {"GetData",
     [](Job& j) {
       // The status is not looked at here because the SetData row covers it; if storing failed,
       // the comparison of data below would fail too.
       PMSessionSetDataInSession(j.session.get(), CFSTR("k"), CFSTR("v"));
       CFTypeRef data = nullptr;
       const OSStatus status = PMSessionGetDataFromSession(j.session.get(), CFSTR("k"), &data);
       // The addresses are compared, which works because equal CFSTR literals give the same
       // constant string. It shows that the session returns the stored object itself.
       return data == CFSTR("v") ? status : -1;
     },
     noErr},
    {"GetDataAbsent",
     [](Job& j) {
       // A stale value is put in first, so the null found afterwards can only have been written by
       // the call. Callers that look at the output and not the status then do not pick up old
       // data.
       CFTypeRef data = CFSTR("stale");
       // No PPD was set in this job's session, so a key that is known to the system but has no
       // data is reported as not found.
       const OSStatus status = PMSessionGetDataFromSession(j.session.get(), kPMPPDReference, &data);
       return data == nullptr ? status : -1;
     },
     kPMKeyNotFound},
    {"GetDataNullSession",
     [](Job&) {
       // The key and the output are valid, so the null session alone must cause the refusal.
       CFTypeRef data = nullptr;
       return PMSessionGetDataFromSession(nullptr, CFSTR("k"), &data);
     },
     kPMInvalidParameter},
    {"GetDataNullKey",
     [](Job& j) {
       // The missing key is an invalid argument, which is told apart from a valid key without
       // data: that gives kPMKeyNotFound.
       CFTypeRef data = nullptr;
       return PMSessionGetDataFromSession(j.session.get(), nullptr, &data);
     },
     kPMInvalidParameter},
    {"GetDataNullOut", [](Job& j) { return PMSessionGetDataFromSession(j.session.get(), CFSTR("k"), nullptr); },
     kPMInvalidParameter},
    {"SetPPDReferenceNullPPD", [](Job& j) { return PMSessionSetPPDReference(j.session.get(), nullptr); },
     kPMInvalidParameter},
    {"SetPPDReferenceNullSession",
     [](Job&) {
       // A zeroed struct only provides an address that is not null, so the refusal must come from
       // the missing session. No PPD has to be opened for it.
       ppd_file_t ppd{};
       return PMSessionSetPPDReference(nullptr, &ppd);
     },
     kPMInvalidParameter},

    // Printer.
    {"CreatePrinter",
     [](Job&) { return Made<PMPrinter>([](PMPrinter* p) { return PMPrinterCreate(CFSTR("q"), CFSTR("Q"), p); }); },
     noErr},
    {"CreatePrinterNullID",
     [](Job&) {
       PMPrinter printer = nullptr;
       return PMPrinterCreate(nullptr, CFSTR("Q"), &printer);
     },
     kPMInvalidParameter},
    {"CreatePrinterNumberName",
     [](Job&) {
       const int32_t one = 1;
       auto number = Adopt(CFNumberCreate(kCFNumberSInt32Type, &one));
       PMPrinter printer = nullptr;
       // The cast only satisfies the compiler; the object is still a CFNumber. The call must check
       // the type of the name when the printer is made, before anything reads it as a string.
       return PMPrinterCreate(CFSTR("q"), reinterpret_cast<CFStringRef>(number.get()), &printer);
     },
     kPMInvalidParameter},
    {"CreatePrinterNullOut", [](Job&) { return PMPrinterCreate(CFSTR("q"), CFSTR("Q"), nullptr); },
     kPMInvalidParameter},
    {"GetPaperList",
     [](Job& j) {
       CFArrayRef papers = nullptr;
       const OSStatus status = PMPrinterGetPaperList(j.printer.get(), &papers);
       // The two papers are the Letter and A4 that the job made. The list is borrowed from the
       // printer, so the case does not release it.
       return CFArrayGetCount(papers) == 2 ? status : -1;
     },
     noErr},
    {"GetPaperListNullPrinter",
     [](Job&) {
       CFArrayRef papers = nullptr;
       return PMPrinterGetPaperList(nullptr, &papers);
     },
     kPMInvalidParameter},
    {"GetPaperListNullOut", [](Job& j) { return PMPrinterGetPaperList(j.printer.get(), nullptr); },
     kPMInvalidParameter},
    {"AddPapersNullPPD", [](Job& j) { return PMPrinterAddPapersFromPPD(j.printer.get(), nullptr); },
     kPMInvalidParameter},
    {"AddPapersNullPrinter",
     [](Job&) {
       ppd_file_t ppd{};
       // The PPD argument is not null, so the status can only be due to the missing printer.
       return PMPrinterAddPapersFromPPD(nullptr, &ppd);
     },
     kPMInvalidParameter},

    // Paper.
    {"CreatePaper",
     [](Job& j) {
       // Margins are listed as top, left, bottom, right. With 10 on each side, 80 by 180 of the
       // 100 by 200 paper stays printable, so it is accepted.
       return CustomPaper(j, 100, 200, PMPaperMargins{10, 10, 10, 10});
     },
     noErr},
    {"CreatePaperZeroWidth", [](Job& j) { return CustomPaper(j, 0, 200, kNoMargins); }, kPMValueOutOfRange},
    {"CreatePaperNegativeHeight", [](Job& j) { return CustomPaper(j, 100, -1, kNoMargins); }, kPMValueOutOfRange},
    {"CreatePaperNaNWidth", [](Job& j) { return CustomPaper(j, kNaN, 200, kNoMargins); }, kPMValueOutOfRange},
    {"CreatePaperInfiniteHeight",
     [](Job& j) { return CustomPaper(j, 100, std::numeric_limits<double>::infinity(), kNoMargins); },
     kPMValueOutOfRange},
    {"CreatePaperNegativeMargin",
     [](Job& j) {
       // The left margin alone is negative. The margins add up to less than the width, so only a
       // check of each margin by itself can refuse this paper.
       return CustomPaper(j, 100, 200, PMPaperMargins{0, -1, 0, 0});
     },
     kPMValueOutOfRange},
    {"CreatePaperMarginsFillWidth",
     [](Job& j) {
       // Left and right take 50 + 50 = 100, the full width, and leave nothing printable. Equality
       // is already refused, not just margins that exceed the paper.
       return CustomPaper(j, 100, 200, PMPaperMargins{0, 50, 0, 50});
     },
     kPMValueOutOfRange},
    {"CreatePaperMarginsFillHeight",
     [](Job& j) {
       // The same limit for the height, with uneven margins: top and bottom take 150 + 50 = 200.
       // Neither one fills the paper alone, so the sum must be checked.
       return CustomPaper(j, 100, 200, PMPaperMargins{150, 0, 50, 0});
     },
     kPMValueOutOfRange},
    {"CreatePaperNullPrinter",
     [](Job&) {
       PMPaper paper = nullptr;
       // Called directly because CustomPaper always supplies a printer. The size of 100 by 100
       // with no margins is valid, which leaves the null argument as the only reason to refuse;
       // the rows below do the same for the other pointers.
       return PMPaperCreateCustom(nullptr, CFSTR("X"), CFSTR("X"), 100, 100, &kNoMargins, &paper);
     },
     kPMInvalidParameter},
    {"CreatePaperNullID",
     [](Job& j) {
       PMPaper paper = nullptr;
       return PMPaperCreateCustom(j.printer.get(), nullptr, CFSTR("X"), 100, 100, &kNoMargins, &paper);
     },
     kPMInvalidParameter},
    {"CreatePaperNullName",
     [](Job& j) {
       PMPaper paper = nullptr;
       return PMPaperCreateCustom(j.printer.get(), CFSTR("X"), nullptr, 100, 100, &kNoMargins, &paper);
     },
     kPMInvalidParameter},
    {"CreatePaperNullMargins",
     [](Job& j) {
       PMPaper paper = nullptr;
       return PMPaperCreateCustom(j.printer.get(), CFSTR("X"), CFSTR("X"), 100, 100, nullptr, &paper);
     },
     kPMInvalidParameter},
    {"CreatePaperNullOut",
     [](Job& j) {
       return PMPaperCreateCustom(j.printer.get(), CFSTR("X"), CFSTR("X"), 100, 100, &kNoMargins, nullptr);
     },
     kPMInvalidParameter},
    {"PaperGetID",
     [](Job& j) {
       CFStringRef id = nullptr;
       const OSStatus status = PMPaperGetID(j.a4.get(), &id);
       // The ID is compared by content here, unlike the handles in other rows, because only its
       // text matters.
       return CFEqual(id, CFSTR("A4")) ? status : -1;
     },
     noErr},
    {"PaperGetIDNullPaper",
     [](Job&) {
       CFStringRef id = nullptr;
       return PMPaperGetID(nullptr, &id);
     },
     kPMInvalidParameter},
    {"PaperGetWidthNullOut", [](Job& j) { return PMPaperGetWidth(j.a4.get(), nullptr); }, kPMInvalidParameter},
    {"PaperGetHeightNullPaper",
     [](Job&) {
       double height = 0;
       return PMPaperGetHeight(nullptr, &height);
     },
     kPMInvalidParameter},
    {"PaperGetMarginsNullOut", [](Job& j) { return PMPaperGetMargins(j.a4.get(), nullptr); }, kPMInvalidParameter},
    {"PaperLocalizedName",
     [](Job& j) {
       // The caller owns the localized name, so it goes through Made, which also checks that a
       // string was delivered and releases it.
       return Made<CFStringRef>(
           [&](CFStringRef* name) { return PMPaperCreateLocalizedName(j.letter.get(), j.printer.get(), name); });
     },
     noErr},
    {"PaperLocalizedNameNullPaper",
     [](Job& j) {
       CFStringRef name = nullptr;
       // A localized name needs both the paper and the printer; this row and the next take one of
       // them away in turn.
       return PMPaperCreateLocalizedName(nullptr, j.printer.get(), &name);
     },
     kPMInvalidParameter},
    {"PaperLocalizedNameNullPrinter",
     [](Job& j) {
       CFStringRef name = nullptr;
       return PMPaperCreateLocalizedName(j.letter.get(), nullptr, &name);
     },
     kPMInvalidParameter},
    {"PaperLocalizedNameNullOut",
     [](Job& j) { return PMPaperCreateLocalizedName(j.letter.get(), j.printer.get(), nullptr); }, kPMInvalidParameter},

    // Page format.
    {"CreatePageFormat", [](Job&) { return Made<PMPageFormat>(PMCreatePageFormat); }, noErr},
    {"CreatePageFormatNullOut", [](Job&) { return PMCreatePageFormat(nullptr); }, kPMInvalidParameter},
    {"CreatePageFormatWithPaperNullPaper",
     [](Job&) {
       PMPageFormat format = nullptr;
       // In this call the output comes first and the paper second, so the null here is the paper.
       return PMCreatePageFormatWithPMPaper(&format, nullptr);
     },
     kPMInvalidParameter},
    {"CreatePageFormatWithPaperNullOut", [](Job& j) { return PMCreatePageFormatWithPMPaper(nullptr, j.a4.get()); },
     kPMInvalidParameter},
    {"PageFormatSetPaper", [](Job& j) { return PMPageFormatSetPaper(j.format.get(), j.a4.get()); }, noErr},
    {"PageFormatSetPaperNullPaper", [](Job& j) { return PMPageFormatSetPaper(j.format.get(), nullptr); },
     kPMInvalidParameter},
    {"PageFormatSetPaperNullFormat", [](Job& j) { return PMPageFormatSetPaper(nullptr, j.a4.get()); },
     kPMInvalidParameter},
    {"GetPageFormatPaper",
     [](Job& j) {
       PMPaper paper = nullptr;
       const OSStatus status = PMGetPageFormatPaper(j.format.get(), &paper);
       // The job's page format was made with Letter, and the call must return that same object,
       // not an equal copy.
       return paper == j.letter.get() ? status : -1;
     },
     noErr},
    {"GetPageFormatPaperNone",
     [](Job&) {
       // A page format made without a paper, unlike the one in the job, so that the paper is
       // really missing.
       auto format = Adopt([] {
         PMPageFormat made = nullptr;
         PMCreatePageFormat(&made);
         return made;
       }());
       PMPaper paper = nullptr;
       // The arguments are fine and only the paper is absent, so the status is kPMInvalidPaper and
       // not kPMInvalidParameter.
       return PMGetPageFormatPaper(format.get(), &paper);
     },
     kPMInvalidPaper},
    {"GetPageFormatPaperNullFormat",
     [](Job&) {
       PMPaper paper = nullptr;
       return PMGetPageFormatPaper(nullptr, &paper);
     },
     kPMInvalidParameter},
    {"GetPageFormatPaperNullOut", [](Job& j) { return PMGetPageFormatPaper(j.format.get(), nullptr); },
     kPMInvalidParameter},
    {"SetOrientationReverseLandscape", [](Job& j) { return PMSetOrientation(j.format.get(), kPMReverseLandscape); },
     noErr},
    {"SetOrientationZero", [](Job& j) { return PMSetOrientation(j.format.get(), 0); }, kPMValueOutOfRange},
    {"SetOrientationFive", [](Job& j) { return PMSetOrientation(j.format.get(), 5); }, kPMValueOutOfRange},
    {"SetOrientationNullFormat", [](Job&) { return PMSetOrientation(nullptr, kPMPortrait); }, kPMInvalidParameter},
    {"GetOrientationNullFormat",
     [](Job&) {
       PMOrientation orientation = 0;
       return PMGetOrientation(nullptr, &orientation);
     },
     kPMInvalidParameter},
    {"GetOrientationNullOut", [](Job& j) { return PMGetOrientation(j.format.get(), nullptr); }, kPMInvalidParameter},
    {"GetUnadjustedPaperRectNoPaper",
     [](Job&) {
       // The rectangle is derived from the size and margins of the paper. A format without one has
       // nothing to compute from and must say so instead of returning an empty rectangle as a
       // success.
       auto format = Adopt([] {
         PMPageFormat made = nullptr;
         PMCreatePageFormat(&made);
         return made;
       }());
       PMRect rect{};
       return PMGetUnadjustedPaperRect(format.get(), &rect);
     },
     kPMInvalidPaper},
    {"GetUnadjustedPaperRectNullFormat",
     [](Job&) {
       PMRect rect{};
       return PMGetUnadjustedPaperRect(nullptr, &rect);
     },
     kPMInvalidParameter},
    {"GetUnadjustedPaperRectNullOut", [](Job& j) { return PMGetUnadjustedPaperRect(j.format.get(), nullptr); },
     kPMInvalidParameter},
    {"PageFormatFromDataNullData",
     [](Job&) {
       PMPageFormat format = nullptr;
       return PMPageFormatCreateWithDataRepresentation(nullptr, &format);
     },
     kPMInvalidParameter},
    {"PageFormatFromDataNullOut",
     [](Job&) { return PMPageFormatCreateWithDataRepresentation(Bytes("x").get(), nullptr); }, kPMInvalidParameter},
    {"PageFormatFromGarbage",
     [](Job&) {
       PMPageFormat format = nullptr;
       // This is valid CFData whose content cannot be parsed, so the status is kPMInvalidData; a
       // null data argument gives kPMInvalidParameter instead.
       return PMPageFormatCreateWithDataRepresentation(Bytes("not a property list").get(), &format);
     },
     kPMInvalidData},

    // Print settings.
    {"CreatePrintSettings", [](Job&) { return Made<PMPrintSettings>(PMCreatePrintSettings); }, noErr},
    {"CreatePrintSettingsNullOut", [](Job&) { return PMCreatePrintSettings(nullptr); }, kPMInvalidParameter},
    {"SetValue", [](Job& j) { return PMPrintSettingsSetValue(j.settings.get(), CFSTR("k"), CFSTR("v"), false); },
     noErr},
    {"SetValueNullSettings", [](Job&) { return PMPrintSettingsSetValue(nullptr, CFSTR("k"), CFSTR("v"), false); },
     kPMInvalidParameter},
    {"SetValueNullKey", [](Job& j) { return PMPrintSettingsSetValue(j.settings.get(), nullptr, CFSTR("v"), false); },
     kPMInvalidParameter},
    {"SetValueRemovesAbsentKey",
     [](Job& j) { return PMPrintSettingsSetValue(j.settings.get(), CFSTR("never set"), nullptr, false); }, noErr},
    {"SetValueOverLocked",
     [](Job& j) {
       PMPrintSettingsSetValue(j.settings.get(), CFSTR("k"), CFSTR("v"), true);
       // Passing false does not lift the lock. The flag applies only when a value is actually
       // stored, and a locked key is refused before that.
       return PMPrintSettingsSetValue(j.settings.get(), CFSTR("k"), CFSTR("w"), false);
     },
     kPMKeyLocked},
    {"RemoveLocked",
     [](Job& j) {
       PMPrintSettingsSetValue(j.settings.get(), CFSTR("k"), CFSTR("v"), true);
       // Removal counts as a change, so the lock stops it too. Removing a key that was never set,
       // in contrast, succeeds.
       return PMPrintSettingsSetValue(j.settings.get(), CFSTR("k"), nullptr, false);
     },
     kPMKeyLocked},
    {"GetValueAbsent",
     [](Job& j) {
       // As with session data, a stale start value shows that the output is set to null when the
       // key is missing.
       CFTypeRef value = CFSTR("stale");
       const OSStatus status = PMPrintSettingsGetValue(j.settings.get(), CFSTR("absent"), &value);
       return value == nullptr ? status : -1;
     },
     kPMKeyNotFound},
    {"GetValueNullSettings",
     [](Job&) {
       CFTypeRef value = nullptr;
       return PMPrintSettingsGetValue(nullptr, CFSTR("k"), &value);
     },
     kPMInvalidParameter},
    {"GetValueNullKey",
     [](Job& j) {
       CFTypeRef value = nullptr;
       return PMPrintSettingsGetValue(j.settings.get(), nullptr, &value);
     },
     kPMInvalidParameter},
    {"GetValueNullOut", [](Job& j) { return PMPrintSettingsGetValue(j.settings.get(), CFSTR("k"), nullptr); },
     kPMInvalidParameter},
    {"GetDestinationPaper",
     [](Job& j) {
       PMPaper paper = nullptr;
       const OSStatus status = PMPrintSettingsGetDestinationPaper(j.settings.get(), &paper);
       // A4 is the destination paper the job gives its settings, while its page format uses
       // Letter, so mixing up the two would be noticed.
       return paper == j.a4.get() ? status : -1;
     },
     noErr},
    {"GetDestinationPaperNone",
     [](Job&) {
       // New settings have no destination paper, which the job's own settings cannot show because
       // theirs is already set.
       auto settings = Adopt([] {
         PMPrintSettings made = nullptr;
         PMCreatePrintSettings(&made);
         return made;
       }());
       PMPaper paper = nullptr;
       return PMPrintSettingsGetDestinationPaper(settings.get(), &paper);
     },
     kPMInvalidPaper},
    {"GetDestinationPaperNullOut", [](Job& j) { return PMPrintSettingsGetDestinationPaper(j.settings.get(), nullptr); },
     kPMInvalidParameter},
    {"SetDestinationPaperNullPaper",
     [](Job& j) { return PMPrintSettingsSetDestinationPaper(j.settings.get(), nullptr); }, kPMInvalidParameter},
    {"SetDestinationPaperNullSettings", [](Job& j) { return PMPrintSettingsSetDestinationPaper(nullptr, j.a4.get()); },
     kPMInvalidParameter},
    {"DataRepresentation", [](Job& j) { return SettingsData(j, kPMDataFormatXMLDefault); }, noErr},
    {"DataRepresentationUnknownFormat", [](Job& j) { return SettingsData(j, 7); }, kPMValueOutOfRange},
    {"DataRepresentationNullSettings",
     [](Job&) {
       CFDataRef data = nullptr;
       // The format is one that works, so the null settings are the only thing to refuse.
       return PMPrintSettingsCreateDataRepresentation(nullptr, &data, kPMDataFormatXMLDefault);
     },
     kPMInvalidParameter},
    {"DataRepresentationNullOut",
     [](Job& j) { return PMPrintSettingsCreateDataRepresentation(j.settings.get(), nullptr, kPMDataFormatXMLDefault); },
     kPMInvalidParameter},
    {"DataRepresentationOfNonPropertyListValue",
     [](Job& j) {
       // Settings accept a printer object as a value because they store it by handle. It has no
       // property list form, so the problem appears only when the settings are serialized.
       PMPrintSettingsSetValue(j.settings.get(), CFSTR("printer"), j.printer.get(), false);
       return SettingsData(j, kPMDataFormatXMLDefault);
     },
     kPMInvalidData},
    {"SettingsFromDataNullData",
     [](Job&) {
       PMPrintSettings settings = nullptr;
       return PMPrintSettingsCreateWithDataRepresentation(nullptr, &settings);
     },
     kPMInvalidParameter},
    {"SettingsFromDataNotData",
     [](Job&) {
       PMPrintSettings settings = nullptr;
       // The object is a string that merely contains markup, cast to look like data. It is refused
       // for its type before any parsing, hence kPMInvalidParameter and not the kPMInvalidData
       // given for unreadable bytes.
       return PMPrintSettingsCreateWithDataRepresentation(reinterpret_cast<CFDataRef>(CFSTR("<plist/>")), &settings);
     },
     kPMInvalidParameter},
    {"CopyJobOptionsNullSettings",
     [](Job&) {
       int count = 0;
       cups_option_t* options = nullptr;
       // Both outputs are valid, so the null settings alone decide the status. The call fails
       // before making options, so there is nothing to free.
       return PMPrintSettingsCopyJobOptions(nullptr, &count, &options);
     },
     kPMInvalidParameter},
    {"CopyJobOptionsNullCount",
     [](Job& j) {
       cups_option_t* options = nullptr;
       // The count and the array are needed together, since cupsFreeOptions takes both. This row
       // and the next leave out one each, and either must be refused.
       return PMPrintSettingsCopyJobOptions(j.settings.get(), nullptr, &options);
     },
     kPMInvalidParameter},
    {"CopyJobOptionsNullOptions",
     [](Job& j) {
       int count = 0;
       return PMPrintSettingsCopyJobOptions(j.settings.get(), &count, nullptr);
     },
     kPMInvalidParameter},
};

class PrintCoreStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PrintCoreStatusTest, ReturnsItsStatus) {
  // Built inside the test body, so each case starts with unlocked, empty settings and the initial
  // papers, and cases can run alone or in any order.
  Job job;
  EXPECT_EQ(GetParam().call(job), GetParam().expected);
}

// The name of each case becomes the last part of its test name. GoogleTest requires such names to
// be unique and made of letters, digits and underscores, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Operations, PrintCoreStatusTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

}  // namespace
