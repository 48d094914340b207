// The job header for each kind of job option, and the safe form of every
// value it writes.
#include "tarnfilter/PJLHeader.h"

#include <gtest/gtest.h>

#include <string>

#include "tarnfilter/JobOptions.h"
#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

// The header with `middle` between the code set line and the duplicate-job
// line, and the default image lines.
std::string Header(const std::string& middle) { return kCodeSetLine + middle + kDeleteLine + kImageDefaultLines; }

// One row of the header table: the job options that go in and the exact bytes that must come out.
// The test compares nothing else, so a row's expectation has to be the complete header, not just
// the lines its option adds.
struct HeaderCase {
  // Serves both as the printed form of the case and as the last part of the test's name, so it
  // must be unique in the table and hold only letters, digits and underscores.
  const char* name;
  // Options as one string of name=value pairs separated by blanks. Single quotes enclose a value
  // that is empty or holds blanks or line ends. Being a C string, it cannot carry a NUL byte into
  // a case.
  const char* options;
  // Owns its text, because most rows build it from temporaries by concatenation.
  std::string header;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderCase. Without it a failure would show the struct's raw bytes instead of the case name.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

// Rows that change an image value or the duplicate-job line spell out the whole tail, since
// Header() always appends both defaults. Credentials and keys arrive as hex and are cleaned after
// decoding: 410A22420D09 decodes to A, LF, a double quote, B, CR and TAB; the controls go and the
// quote becomes an apostrophe, leaving A'B. EverythingInOrder gives its options in nearly the
// reverse of the output order, which pins the line order to the writer and not to the job. The
// mode Later writes no hold lines here, though ReadPassThroughSettings still takes copies for it.
const HeaderCase kHeaderCases[] = {
    {"NoOptions", "", Header("")},
    {"JobNameAndOwner", "com.apple.print.JobInfo.PMJobName=report com.apple.print.JobInfo.PMJobOwner=ann",
     Header("@PJL JOB NAME = \"report\"\n@PJL SET USERNAME = \"ann\"\n")},
    {"OptionNamesIgnoreCase", "COM.APPLE.PRINT.JOBINFO.PMJOBNAME=x", Header("@PJL JOB NAME = \"x\"\n")},
    {"EmptyJobName", "com.apple.print.JobInfo.PMJobName=''", Header("@PJL JOB NAME = \"\"\n")},
    {"DecomposedNameComposed", "com.apple.print.JobInfo.PMJobName=Cafe\xcc\x81",
     Header("@PJL JOB NAME = \"Caf\xc3\xa9\"\n")},
    // Not UTF-8: each byte of an ill-formed sequence becomes U+FFFD.
    {"InvalidUtf8Replaced", "com.apple.print.JobInfo.PMJobOwner=a\xff",
     Header("@PJL SET USERNAME = \"a\xef\xbf\xbd\"\n")},
    {"AccountingOff", "orvanta.printers.QX210.userName=414243", Header("")},
    {"AccountingFalse", "OVJobAccount=false orvanta.printers.QX210.userName=414243", Header("")},
    {"AccountingOnCapitals",
     "OVJobAccount=TRUE orvanta.printers.QX210.userName=414243 orvanta.printers.QX210.sectionName=4445",
     Header("@PJL SET LJOBCREDUSERNAME = \"ABC\"\n@PJL SET OVPUSERNAME = \"ABC\"\n"
            "@PJL SET LJOBCREDDEPTID = \"DE\"\n@PJL SET OVPSECTIONNAME = \"DE\"\n")},
    {"EmptyCredentialNoLines",
     "OVJobAccount=true orvanta.printers.QX210.userName='' orvanta.printers.QX210.sectionName=44",
     Header("@PJL SET LJOBCREDDEPTID = \"D\"\n@PJL SET OVPSECTIONNAME = \"D\"\n")},
    {"SecureWithKey", "OVPrintMode=Secure orvanta.printers.QX210.secureKey=31323334",
     Header("@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"1234\"\n")},
    {"SecureLowerCase", "OVPrintMode=secure orvanta.printers.QX210.SecureKey=30303030",
     Header("@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"0000\"\n")},
    // The header itself holds nothing without a key; the filter refuses such
    // a job before it writes a byte (job_completion_test.cpp).
    {"SecureWithoutKeyWritesNoHoldLines", "OVPrintMode=Secure", Header("")},
    {"SecureWithEmptyKey", "OVPrintMode=Secure orvanta.printers.QX210.SecureKey=''", Header("")},
    {"Store", "OVPrintMode=Store", Header("@PJL SET HOLD = STORE\n@PJL SET HOLDTYPE = PUBLIC\n")},
    {"Hold", "OVPrintMode=HOLD", Header("@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PUBLIC\n")},
    {"Proof", "OVPrintMode=Proof", Header("@PJL SET HOLD = PROOF\n@PJL SET HOLDTYPE = PUBLIC\n")},
    {"Print", "OVPrintMode=Print", Header("")},
    {"UnknownMode", "OVPrintMode=Later", Header("")},
    {"DuplicateSave", "OVDuplicateJob=True",
     kCodeSetLine + "@PJL SET LDUPLICATEHELDJOBS = SAVE\n" + kImageDefaultLines},
    {"ImageValuesUnchanged", "OVBrightness=-2 OVContrast=+1",
     kCodeSetLine + kDeleteLine +
         "@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = -2\n@PJL SET LIMAGECONTRAST = +1\n"
         "@PJL SET ECONOMODE = OFF\n"},
    {"EmptyBrightness", "OVBrightness=''",
     kCodeSetLine + kDeleteLine +
         "@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = \n@PJL SET LIMAGECONTRAST = 0\n"
         "@PJL SET ECONOMODE = OFF\n"},
    {"EconoMode", "OVEconoMode=true",
     kCodeSetLine + kDeleteLine +
         "@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 0\n@PJL SET LIMAGECONTRAST = 0\n"
         "@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n"},
    {"EconoModeOtherWord", "OVEconoMode=yes", Header("")},
    {"EverythingInOrder",
     "OVEconoMode=true OVDuplicateJob=true OVPrintMode=Proof OVJobAccount=true "
     "orvanta.printers.QX210.sectionName=53 orvanta.printers.QX210.userName=55 "
     "com.apple.print.JobInfo.PMJobOwner=o com.apple.print.JobInfo.PMJobName=n",
     kCodeSetLine + "@PJL JOB NAME = \"n\"\n@PJL SET USERNAME = \"o\"\n"
                    "@PJL SET LJOBCREDUSERNAME = \"U\"\n@PJL SET OVPUSERNAME = \"U\"\n"
                    "@PJL SET LJOBCREDDEPTID = \"S\"\n@PJL SET OVPSECTIONNAME = \"S\"\n"
                    "@PJL SET HOLD = PROOF\n@PJL SET HOLDTYPE = PUBLIC\n"
                    "@PJL SET LDUPLICATEHELDJOBS = SAVE\n@PJL SET LCOLORCORRECTION = AUTO\n"
                    "@PJL SET LIMAGEBRIGHTNESS = 0\n@PJL SET LIMAGECONTRAST = 0\n"
                    "@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n"},
    // The safe form: no value can end its line or its quotes.
    {"JobNameCannotInjectLines", "com.apple.print.JobInfo.PMJobName='x\"\r\n@PJL SET HOLD = ON\n\x1b%-12345X\x7f'",
     Header("@PJL JOB NAME = \"x'@PJL SET HOLD = ON%-12345X\"\n")},
    {"CredentialCannotInjectLines", "OVJobAccount=true orvanta.printers.QX210.userName=410A22420D09",
     Header("@PJL SET LJOBCREDUSERNAME = \"A'B\"\n@PJL SET OVPUSERNAME = \"A'B\"\n")},
    {"KeyCannotInjectLines", "OVPrintMode=Secure orvanta.printers.QX210.SecureKey=310A3222",
     Header("@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"12'\"\n")},
    {"BareValueLosesControlBytesOnly", "OVBrightness='1\r\n@PJL \"X\"' OVContrast='\x01\x1f'",
     kCodeSetLine + kDeleteLine +
         "@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 1@PJL \"X\"\n@PJL SET LIMAGECONTRAST = \n"
         "@PJL SET ECONOMODE = OFF\n"},
    {"Utf8PassesUnchanged", "com.apple.print.JobInfo.PMJobOwner=\xe5\xb1\xb1\xe7\x94\xb0\xc3\xa9",
     Header("@PJL SET USERNAME = \"\xe5\xb1\xb1\xe7\x94\xb0\xc3\xa9\"\n")},
    // An overlong quote and CR LF, NEL and the Unicode separators: none of
    // them reaches the printer as what a lenient decoder would read.
    {"JobNameCannotInjectThroughUnicode",
     "com.apple.print.JobInfo.PMJobName='a\xc0\xa2\xc0\x8d\xc0\x8a\xc2\x85@PJL\xe2\x80\xa8\xe2\x80\xa9z'",
     Header("@PJL JOB NAME = \"a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd@PJLz\"\n")},
};

// Needs no state of its own; each case builds its options, sink and stream afresh in the test
// body.
class WritePJLHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WritePJLHeaderTest, WritesTheLines) {
  const HeaderCase& c = GetParam();
  // A named local, so that the parsed options outlive the call below, which receives only their
  // count and the list.
  JobOptions options(c.options);
  StringSink sink;
  // Declared after the sink it writes to, and therefore destroyed before it.
  OutputStream out(sink);
  WritePJLHeader(options.count(), options.options(), out);
  // The stream may still hold the header in its buffer; without this flush the sink could be empty
  // or cut short when it is compared.
  out.Flush();
  // Compares the whole output, so an extra, missing or misplaced line fails as well. That is what
  // gives the rows expecting Header("") their worth: they show that an option such as
  // OVPrintMode=Print leaves no trace.
  EXPECT_EQ(sink.str(), c.header);
}

// Names each test after its row instead of its index, for example
// FilterHeader/WritePJLHeaderTest.WritesTheLines/NoOptions, so that a filter on one case still
// works when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(FilterHeader, WritePJLHeaderTest, ::testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace filtertest
