// The data representation of print settings: an XML property list that
// gives back the settings and a page format on their destination paper.
#include <string>
#include <string_view>

#include "PrintCoreTestSupport.h"

namespace {

using namespace std::string_view_literals;

using platformtest::Adopt;
using platformtest::Job;

// Turns print settings into data and back, and feeds hand-written property lists to the same two
// readers. The fixture fills a job's settings with a nested dictionary, a number and a locked
// value; the tests write them out and check what a new page format or new settings object holds.
// The invalid cases are texts that Bytes() or PlistData() turns into data, and both readers must
// refuse each of them.
CFRef<CFDataRef> Bytes(std::string_view text) {
  return Adopt(CFDataCreate(reinterpret_cast<const uint8_t*>(text.data()), static_cast<CFIndex>(text.size())));
}

// Takes the length from the data object, because the bytes carry no terminating NUL.
std::string Text(CFDataRef data) {
  return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), CFDataGetLength(data));
}

// The settings cover what a round trip could lose: a dictionary within a dictionary, a number, and
// a lock. The last argument of PMPrintSettingsSetValue sets the lock, so com.example.locked is the
// one locked key here.
class DataRepresentationTest : public testing::Test {
 protected:
  DataRepresentationTest() {
    auto model = Adopt(CFDictionaryCreateMutable());
    auto printerValues = Adopt(CFDictionaryCreateMutable());
    CFDictionarySetValue(printerValues.get(), CFSTR("OVJobAccount"), CFSTR("True"));
    CFDictionarySetValue(model.get(), CFSTR("qx210_office"), printerValues.get());
    const int32_t scaled = kPMPageToPaperMappingScaleToFit;
    auto mapping = Adopt(CFNumberCreate(kCFNumberSInt32Type, &scaled));
    PMPrintSettingsSetValue(job_.settings.get(), CFSTR("QX210"), model.get(), false);
    PMPrintSettingsSetValue(job_.settings.get(), kPMPageToPaperMappingTypeKey, mapping.get(), false);
    PMPrintSettingsSetValue(job_.settings.get(), CFSTR("com.example.locked"), kCFBooleanTrue, true);
  }

  CFRef<CFDataRef> Data(PMPrintSettings settings) {
    CFDataRef data = nullptr;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(PMPrintSettingsCreateDataRepresentation(settings, &data, kPMDataFormatXMLDefault), noErr);
    return Adopt(data);
  }

  Job job_;
};

TEST_F(DataRepresentationTest, IsAnXMLPropertyList) {
  auto data = Data(job_.settings.get());
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test.
  EXPECT_EQ(Text(data.get()).rfind("<?xml", 0), 0u);
  auto list = Adopt(CFPropertyListCreateWithData(data.get(), false));
  EXPECT_EQ(CFGetTypeID(list.get()), CFDictionaryGetTypeID());
}

TEST_F(DataRepresentationTest, PageFormatFromItIsOnTheDestinationPaper) {
  auto data = Data(job_.settings.get());
  PMPageFormat made = nullptr;
  ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(data.get(), &made), noErr);
  auto format = Adopt(made);

  PMPaper paper = nullptr;
  ASSERT_EQ(PMGetPageFormatPaper(format.get(), &paper), noErr);
  // Compared by value, because the paper is rebuilt from the data and need not be the job's own
  // object.
  EXPECT_TRUE(CFEqual(paper, job_.a4.get()));
  CFStringRef name = nullptr;
  ASSERT_EQ(PMPaperCreateLocalizedName(paper, job_.printer.get(), &name), noErr);
  // The name comes from a Create function, so the test owns it and hands it to a CFRef for
  // release.
  EXPECT_EQ(CFStringToStdString(Adopt(name).get()), "A4");
  PMRect rect{};
  ASSERT_EQ(PMGetUnadjustedPaperRect(format.get(), &rect), noErr);
  // A4 in points: 595 wide and 842 high.
  EXPECT_DOUBLE_EQ(rect.right - rect.left, 595);
  EXPECT_DOUBLE_EQ(rect.bottom - rect.top, 842);
  PMOrientation orientation = 0;
  ASSERT_EQ(PMGetOrientation(format.get(), &orientation), noErr);
  EXPECT_EQ(orientation, kPMPortrait);
}

TEST_F(DataRepresentationTest, FollowsAChangedDestinationPaper) {
  // Changes the paper before the data is made. The page format must then have letter, not the A4
  // that the job started with.
  ASSERT_EQ(PMPrintSettingsSetDestinationPaper(job_.settings.get(), job_.letter.get()), noErr);
  PMPageFormat made = nullptr;
  ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(Data(job_.settings.get()).get(), &made), noErr);
  auto format = Adopt(made);
  PMPaper paper = nullptr;
  ASSERT_EQ(PMGetPageFormatPaper(format.get(), &paper), noErr);
  EXPECT_TRUE(CFEqual(paper, job_.letter.get()));
}

// A missing destination paper is no error in the data: the page format is still created, and it is
// the later question for its paper that fails with kPMInvalidPaper.
TEST_F(DataRepresentationTest, SettingsWithoutDestinationPaperGiveAPageFormatWithout) {
  PMPrintSettings bare = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&bare), noErr);
  auto settings = Adopt(bare);
  PMPageFormat made = nullptr;
  ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(Data(settings.get()).get(), &made), noErr);
  auto format = Adopt(made);
  PMPaper paper = nullptr;
  EXPECT_EQ(PMGetPageFormatPaper(format.get(), &paper), kPMInvalidPaper);
}

TEST_F(DataRepresentationTest, SettingsRoundTripWithValuesLocksAndPaper) {
  PMPrintSettings made = nullptr;
  ASSERT_EQ(PMPrintSettingsCreateWithDataRepresentation(Data(job_.settings.get()).get(), &made), noErr);
  auto settings = Adopt(made);

  CFTypeRef model = nullptr;
  ASSERT_EQ(PMPrintSettingsGetValue(settings.get(), CFSTR("QX210"), &model), noErr);
  CFTypeRef original = nullptr;
  ASSERT_EQ(PMPrintSettingsGetValue(job_.settings.get(), CFSTR("QX210"), &original), noErr);
  EXPECT_TRUE(CFEqual(model, original));
  // Being equal is not enough: the dictionary that was read back must also be mutable, so that its
  // values can still be changed in place.
  EXPECT_NE(CFDictionaryGetMutable(static_cast<CFDictionaryRef>(model)), nullptr);

  CFTypeRef mapping = nullptr;
  ASSERT_EQ(PMPrintSettingsGetValue(settings.get(), kPMPageToPaperMappingTypeKey, &mapping), noErr);
  int32_t value = 0;
  ASSERT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(mapping), kCFNumberSInt32Type, &value));
  EXPECT_EQ(value, kPMPageToPaperMappingScaleToFit);

  // The lock has to survive the trip. Writing to the key in the new settings is refused, which
  // shows that it was restored as locked and not just as a value.
  EXPECT_EQ(PMPrintSettingsSetValue(settings.get(), CFSTR("com.example.locked"), kCFBooleanFalse, false), kPMKeyLocked);
  PMPaper paper = nullptr;
  ASSERT_EQ(PMPrintSettingsGetDestinationPaper(settings.get(), &paper), noErr);
  EXPECT_TRUE(CFEqual(paper, job_.a4.get()));
}

// Data that is not a representation of print settings, each with its flaw.
struct InvalidCase {
  const char* name;
  std::string_view text;  // inside a <plist> element unless raw
  // Raw text is used as it stands, for flaws in the XML itself; otherwise the text is wrapped, so
  // that the flaw lies in the content of the list.
  bool raw = false;
};

// GoogleTest finds this function by its name and argument type and uses it to show the case in
// messages, in place of a dump of the struct's bytes.
void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }

// Cases with a NUL need an explicit length or the sv suffix, since a view made from a plain
// literal ends at the first NUL. In KeyHoldingNulAtTop the length is 5 for the opening tag, 1 for
// the NUL and 6 for the closing tag, 12 in all. The paper cases are otherwise complete, so keep
// each new case to a single flaw, or it will not show which check refused it.
const InvalidCase kInvalid[] = {
    {"Empty", "", true},
    {"NotXML", "QX210", true},
    {"KeyHoldingNulAtTop", std::string_view("<key>\0</key>", 12), true},
    // A string or key that no representation could hold, nested in the settings.
    {"StringHoldingNulInSettings",
     "<dict><key>PMSettings</key><dict><key>k</key><string>a\0</string></dict><key>PMLockedKeys</key><array/></dict>"sv},
    {"KeyHoldingNulInSettings",
     "<dict><key>PMSettings</key><dict><key>a\0</key><string>b</string></dict><key>PMLockedKeys</key><array/></dict>"sv},
    {"TruncatedPlist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PMSettings</key>", true},
    {"ArrayAtTop", "<array/>"},
    {"NoSettings", "<dict><key>PMLockedKeys</key><array/></dict>"},
    {"SettingsNotADictionary", "<dict><key>PMSettings</key><string>x</string><key>PMLockedKeys</key><array/></dict>"},
    {"NoLockedKeys", "<dict><key>PMSettings</key><dict/></dict>"},
    {"LockedKeyNotAString",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array><integer>1</integer></array></dict>"},
    {"PaperNotADictionary",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/>"
     "<key>PMDestinationPaper</key><string>A4</string></dict>"},
    {"PaperWithoutMargins",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/><key>PMDestinationPaper</key><dict>"
     "<key>PMPaperID</key><string>A4</string><key>PMPaperName</key><string>A4</string>"
     "<key>PMPaperWidth</key><real>595</real><key>PMPaperHeight</key><real>842</real>"
     "</dict></dict>"},
    {"PaperWithThreeMargins",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/><key>PMDestinationPaper</key><dict>"
     "<key>PMPaperID</key><string>A4</string><key>PMPaperName</key><string>A4</string>"
     "<key>PMPaperWidth</key><real>595</real><key>PMPaperHeight</key><real>842</real>"
     "<key>PMPaperMargins</key><array><real>0</real><real>0</real><real>0</real></array>"
     "</dict></dict>"},
    {"PaperWithTextWidth",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/><key>PMDestinationPaper</key><dict>"
     "<key>PMPaperID</key><string>A4</string><key>PMPaperName</key><string>A4</string>"
     "<key>PMPaperWidth</key><string>595</string><key>PMPaperHeight</key><real>842</real>"
     "<key>PMPaperMargins</key><array><real>0</real><real>0</real><real>0</real><real>0</real></array>"
     "</dict></dict>"},
    {"PaperOfNegativeHeight",
     "<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/><key>PMDestinationPaper</key><dict>"
     "<key>PMPaperID</key><string>A4</string><key>PMPaperName</key><string>A4</string>"
     "<key>PMPaperWidth</key><real>595</real><key>PMPaperHeight</key><real>-842</real>"
     "<key>PMPaperMargins</key><array><real>0</real><real>0</real><real>0</real><real>0</real></array>"
     "</dict></dict>"},
};

CFRef<CFDataRef> PlistData(std::string_view body) {
  // The string is built from the view with its length, so a NUL inside the body is kept. The
  // joined string is a temporary that lives until Bytes() has returned, and CFDataCreate copies
  // the bytes.
  return Bytes("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + std::string(body) + "</plist>");
}

// The counterpart to the invalid cases: an empty settings dictionary and an empty array of locked
// keys are enough, and no paper is needed. It also shows that the wrapper from PlistData() is
// accepted, so a refusal below comes from the body.
TEST(HandWrittenDataTest, MinimalRepresentationIsAccepted) {
  PMPageFormat format = nullptr;
  ASSERT_EQ(PMPageFormatCreateWithDataRepresentation(
                PlistData("<dict><key>PMSettings</key><dict/><key>PMLockedKeys</key><array/></dict>").get(), &format),
            noErr);
  CFRelease(format);
}

class InvalidDataTest : public testing::TestWithParam<InvalidCase> {
 protected:
  CFRef<CFDataRef> Data() const { return GetParam().raw ? Bytes(GetParam().text) : PlistData(GetParam().text); }
};

TEST_P(InvalidDataTest, PageFormatIsRefused) {
  PMPageFormat format = nullptr;
  EXPECT_EQ(PMPageFormatCreateWithDataRepresentation(Data().get(), &format), kPMInvalidData);
  // The pointer starts as null and must still be null, so a refused call hands out no half-built
  // object that the caller would have to release.
  EXPECT_EQ(format, nullptr);
}

// The same flaws must stop the settings reader too, including those in the paper, so neither
// reader is more lenient than the other.
TEST_P(InvalidDataTest, SettingsAreRefused) {
  PMPrintSettings settings = nullptr;
  EXPECT_EQ(PMPrintSettingsCreateWithDataRepresentation(Data().get(), &settings), kPMInvalidData);
  EXPECT_EQ(settings, nullptr);
}

// The case name becomes the end of the test name, as in
// Flaws/InvalidDataTest.SettingsAreRefused/NotXML. Names in the table must therefore be unique and
// hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flaws, InvalidDataTest, testing::ValuesIn(kInvalid),
                         [](const testing::TestParamInfo<InvalidCase>& info) { return info.param.name; });

}  // namespace
