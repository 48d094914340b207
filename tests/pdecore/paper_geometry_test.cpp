// The job's page size as the constraints engine reads it: the document's
// paper matched to the PPD's page sizes, the custom-size limits, the
// PPD's default, and the destination paper of a document scaled to fit.
#include <string>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/CoreContext.h"
#include "pdecore/PaperGeometry.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// Letter and Twin share a size; custom sizes run from 100 x 150 to
// 1000 x 1500 points.
const std::string kPaperPPD = PPDHeader() + R"PPD(
*VariablePaperSize: True
*MaxMediaWidth: "1000"
*MaxMediaHeight: "1500"
*OpenUI *PageSize/Page Size: PickOne
*DefaultPageSize: A4
*PageSize Letter/US Letter: ""
*PageSize A4/A4 Paper: ""
*PageSize Twin/Twin: ""
*CloseUI: *PageSize
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea A4/A4 Paper: "18 36 577 806"
*ImageableArea Twin/Twin: "0 0 612 792"
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4 Paper: "595 842"
*PaperDimension Twin/Twin: "612 792"
*CustomPageSize True: "pop pop pop pop pop"
*ParamCustomPageSize Width: 1 points 100 1000
*ParamCustomPageSize Height: 2 points 150 1500
*ParamCustomPageSize WidthOffset: 3 points 0 0
*ParamCustomPageSize HeightOffset: 4 points 0 0
*ParamCustomPageSize Orientation: 5 int 0 0
)PPD";

// Zero margins will do for every test paper, as the expected names depend on size and name alone.
constexpr PMPaperMargins kNoMargins{0, 0, 0, 0};

// A dialog job on kPaperPPD whose printer has the PPD's papers and whose
// core context holds its page sizes.
class PaperJob : public testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests can use the PPD without
  // checking it again. The printer comes from a Get call and is borrowed, so the fixture does not
  // release it.
  void SetUp() override {
    ASSERT_NE(ppd_.get(), nullptr);
    PDECoreOnInitialize(&job_.record);
    PMSessionGetCurrentPrinter(job_.session(), &printer_);
    PMPrinterAddPapersFromPPD(printer_, ppd_.get());
  }

  // Gives the document a paper of that display name and size.
  void setDocumentPaper(const char* name, double width, double height) {
    const CFRef<PMPaper> paper = makePaper(name, width, height);
    PMPageFormat format = nullptr;
    PMCreatePageFormatWithPMPaper(&format, paper.get());
    job_.callback()->setPageFormat(format);
    // Drops the reference from the create call; the job has to hold its own from here on.
    PMRelease(format);
  }

  void setDestinationPaper(const char* name, double width, double height) {
    const CFRef<PMPaper> paper = makePaper(name, width, height);
    PMPrintSettingsSetDestinationPaper(job_.settings(), paper.get());
  }

  void setMapping(int32_t mapping) {
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &mapping));
    // The last argument leaves the setting unlocked, so a later call can replace the value.
    PMPrintSettingsSetValue(job_.settings(), kPMPageToPaperMappingTypeKey, number.get(), false);
  }

  // Turns a missing name into the text "(null)", so that one string comparison covers both
  // outcomes and a failure prints readably.
  std::string answer() {
    const CFRef<CFStringRef> name = GetPaperNameByStandardTicketArgument(&job_.record);
    return name ? CFStringToStdString(name.get()) : "(null)";
  }

  CFRef<PMPaper> makePaper(const char* name, double width, double height) {
    PMPaper paper = nullptr;
    // The same text serves as the paper's identifier and its display name.
    PMPaperCreateCustom(printer_, Str(name).get(), Str(name).get(), width, height, &kNoMargins, &paper);
    return CFRef<PMPaper>::adopt(paper);
  }

  // Must stay above job_: members are built in this order and destroyed in reverse, so the job is
  // made from an open PPD and goes away before it.
  TempPPD ppd_{kPaperPPD};
  DialogJob job_{ppd_.get()};
  PMPrinter printer_ = nullptr;
};

struct DocumentCase {
  const char* name;
  const char* paperName;
  double width;
  double height;
  const char* expected;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// PaperJob already brings the testing::Test base, so only the parameter interface is added.
class DocumentPaper : public PaperJob, public testing::WithParamInterface<DocumentCase> {};

// An equal size decides first, whatever the paper is called. Without one, a size inside the custom
// limits keeps the document's own name, and a size outside them gives the PPD's default, A4.
TEST_P(DocumentPaper, GivesThePageSizeItStandsFor) {
  const DocumentCase& c = GetParam();
  setDocumentPaper(c.paperName, c.width, c.height);
  EXPECT_EQ(answer(), c.expected);
}

// The limits are inclusive: 1000 x 150 is the widest and shortest custom size and keeps its name,
// while 1001 in width or 149 in height falls back to A4. A "Twin" document gets "Letter", because
// of two equal sizes the one listed first wins.
INSTANTIATE_TEST_SUITE_P(PaperGeometry, DocumentPaper,
                         testing::ValuesIn(std::initializer_list<DocumentCase>{
                             {"SizeMatchWinsOverTheName", "Something Else", 595, 842, "A4"},
                             {"FirstOfTwoEqualSizes", "Twin", 612, 792, "Letter"},
                             {"CustomInsideTheLimits", "Postcard Plus", 300, 400, "Postcard Plus"},
                             {"CustomOnTheLimits", "Edge", 1000, 150, "Edge"},
                             {"OnePointWiderThanTheMaximum", "Too Wide", 1001, 400, "A4"},
                             {"BelowTheMinimumHeight", "Too Short", 300, 149, "A4"},
                         }),
                         [](const auto& info) { return info.param.name; });

struct ScaledCase {
  const char* name;
  int32_t mapping;
  const char* destination;
  const char* expected;
};

void PrintTo(const ScaledCase& c, std::ostream* os) { *os << c.name; }

class ScaledDocument : public PaperJob, public testing::WithParamInterface<ScaledCase> {};

// The document alone would give "Letter", so any other answer shows that the destination paper was
// used.
TEST_P(ScaledDocument, TakesTheDestinationPaperOnlyWhenScaledToIt) {
  const ScaledCase& c = GetParam();
  setDocumentPaper("US Letter", 612, 792);
  // No page size of the PPD measures 400 x 500, so the size cannot be what leads to "A4"; the name
  // has to.
  setDestinationPaper(c.destination, 400, 500);
  setMapping(c.mapping);
  EXPECT_EQ(answer(), c.expected);
}

// "a4 PAPER" meets the display text "A4 Paper" without regard to case and gives the keyword "A4".
// A name that fits no choice is returned as it is, and without scaling the destination is ignored.
INSTANTIATE_TEST_SUITE_P(PaperGeometry, ScaledDocument,
                         testing::ValuesIn(std::initializer_list<ScaledCase>{
                             {"ChoiceTextInAnotherCase", kPMPageToPaperMappingScaleToFit, "a4 PAPER", "A4"},
                             {"NameNoChoiceHas", kPMPageToPaperMappingScaleToFit, "Banner", "Banner"},
                             {"NotScaled", kPMPageToPaperMappingNone, "a4 paper", "Letter"},
                         }),
                         [](const auto& info) { return info.param.name; });

// A missing destination is an error for GetDestinationPaperName, but the combined answer falls
// back to the document's paper instead of passing the error on.
TEST_F(PaperJob, ScaledDocumentWithoutDestinationPaperKeepsTheFirstAnswer) {
  setDocumentPaper("US Letter", 612, 792);
  setMapping(kPMPageToPaperMappingScaleToFit);
  EXPECT_EQ(answer(), "Letter");
  CFRef<CFStringRef> name;
  EXPECT_EQ(GetDestinationPaperName(&job_.record, &name), kOVNoPaperName);
}

TEST_F(PaperJob, MappingThatIsNotANumberIsNotScaling) {
  // The value must be a CFNumber; a string is not converted, even when it consists of digits.
  PMPrintSettingsSetValue(job_.settings(), kPMPageToPaperMappingTypeKey, CFSTR("2"), false);
  EXPECT_FALSE(IsDocumentUseFitToPage(&job_.record));
  setMapping(kPMPageToPaperMappingScaleToFit);
  EXPECT_TRUE(IsDocumentUseFitToPage(&job_.record));
}

// A missing paper differs from an unusable size: here the PPD's default is not put in its place.
TEST_F(PaperJob, DocumentWithoutPaperGivesNoName) {
  CFRef<CFStringRef> name;
  EXPECT_EQ(GetDocumentPaperName(&job_.record, &name), kPMInvalidPaper);
  EXPECT_EQ(answer(), "(null)");
}

TEST_F(PaperJob, NoCurrentPrinterMeansNoPaperName) {
  setDocumentPaper("US Letter", 612, 792);
  // A copy of the record, so that swapping the session leaves the fixture's job as it was while
  // the other fields stay the same.
  PDECoreSession detached = job_.record;
  detached.session = nullptr;
  PMPrintSession session = nullptr;
  PMCreateSession(&session);
  // Owns the new session; the record only borrows it, so this has to outlive the calls below.
  const auto owned = CFRef<PMPrintSession>::adopt(session);
  detached.session = session;
  CFRef<CFStringRef> name;
  // The document still has its paper, yet without a current printer there is nothing to match it
  // against. The status is kOVNoPaperName, not the kPMInvalidPaper of a document without paper.
  EXPECT_EQ(GetDocumentPaperName(&detached, &name), kOVNoPaperName);
  EXPECT_FALSE(name);
  EXPECT_FALSE(GetPaperNameByStandardTicketArgument(&detached));
}

// The arguments are checked before the output is written, so a rejected call leaves "untouched" in
// place.
TEST_F(PaperJob, PaperNamesFromSettingsNeedSettingsAndAPlace) {
  CFRef<CFStringRef> name = Str("untouched");
  EXPECT_EQ(OVPrintSettingsGetPaperName(&job_.record, nullptr, &name), kPMInvalidParameter);
  EXPECT_EQ(CFStringToStdString(name.get()), "untouched");
  EXPECT_EQ(OVPrintSettingsGetPaperName(&job_.record, job_.settings(), nullptr), kPMInvalidParameter);
  EXPECT_EQ(OVPrintSettingsGetPaperName(&job_.record, job_.settings(), &name), noErr);
  // Settings that hold no paper name are no error: the status is noErr and the old text is
  // replaced by null. Callers have to test the name as well as the status.
  EXPECT_FALSE(name);
}

TEST_F(PaperJob, OrientationIsWidened) {
  setDocumentPaper("US Letter", 612, 792);
  // Borrowed from the job and changed in place, so the function under test reads the new
  // orientation from the same object.
  PMPageFormat format = job_.callback()->pageFormat();
  PMSetOrientation(format, kPMReverseLandscape);
  int32_t orientation = 0;
  EXPECT_EQ(GetDocumentOrientation(&job_.record, &orientation), noErr);
  // PMOrientation is a 16-bit type while the result is an int32_t; starting from 0 shows that the
  // whole value is written.
  EXPECT_EQ(orientation, kPMReverseLandscape);
}

// Without a session each query gives its own kind of refusal: a null name, the status -1 or false.
TEST(PaperGeometryWithoutSession, GivesNothing) {
  PMRect rect{};
  EXPECT_FALSE(GetPaperNameByStandardTicketArgument(nullptr));
  EXPECT_EQ(OVGetDocumentPaperRect(nullptr, &rect), -1);
  EXPECT_FALSE(IsCustomPaperSizeWithinRange(nullptr, &rect));
  EXPECT_FALSE(IsDocumentUseFitToPage(nullptr));
}

}  // namespace
