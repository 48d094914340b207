// Whole jobs through the filter's main flow: input bytes and options in,
// the exact printer stream, messages and status out.
#include <gtest/gtest.h>

#include <string>

#include "tarnfilter/JobOptions.h"
#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

using namespace std::string_literals;

// Opens the expected stream of nearly every case. When a job brings its own prelude, this takes
// the place of its first line: "@PJL JOB\r\n" in OwnPrelude is gone from the output.
const std::string kStart = kUEL + "@PJL\n";
const std::string kEnter = kEnterLine;
// Kept apart from kHeader because lines that come from options, such as the job name or the hold
// lines, go directly after the code set line and before the defaults.
const std::string kCodeSet = kCodeSetLine;
const std::string kHeader = kDefaultHeader;
// A plain job's stream around its PostScript.
std::string Plain(const std::string& postscript) { return kStart + kHeader + kEnter + postscript + kUEL; }

// Held (stored) with three copies, and the header that says so.
const std::string kHeld = "OVPrintMode=Store com.apple.print.PrintSettings.PMCopies..n.=3";
// The copy count in kHeld leaves no line here; it shows up only in the PostScript, as kCollate3.
const std::string kHeldHeader = kCodeSet + "@PJL SET HOLD = STORE\n@PJL SET HOLDTYPE = PUBLIC\n" + kDefaultLines;
// Expected in front of each copies comment line of a held job's PostScript, with the comment
// itself kept after it. Nothing is inserted for a comment in the prelude, on the very first line,
// or with the mode Print.
const std::string kCollate3 =
    "%!\n"
    "%Set collate copies = copy:\n"
    "<< /CollatedCopies 3 >> setuserparams\n"
    "%EndUserSetup\n";
// Moves an ESPrs box in by one unit on each side, divided by the scale in force. At scale 0.5 that
// is 2, so "10 20 100 200" becomes 10+2, 20+2, 100-4, 200-4; with no scale line "0 0 10 10"
// becomes "1.00 1.00 8.00 8.00". The rewritten line ends in CR LF even where the input had LF.
const std::string kBorder = "com.apple.print.PrintSettings.PMBorder..b.=true";

struct GoldenCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores, or gtest rejects it.
  const char* name;
  // A literal with a NUL inside needs the s suffix, here and in output; without it the string
  // would end at that NUL.
  std::string input;
  std::string options;
  std::string output;
  // Rows that expect no message leave this out.
  std::string log = "";
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of GoldenCase.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

// Must stay below the strings above, which are built at start-up in order of definition. Plain()
// adds a closing kUEL; a job with its own prelude gets none, and its output ends as its input
// does.
const GoldenCase kGoldenCases[] = {
    {"PlainJob", "%!PS-Adobe-3.0\n/x 1 def\nshowpage\n", "", Plain("%!PS-Adobe-3.0\n/x 1 def\nshowpage\n")},
    {"SingleLineWithoutLineEnd", "%!PS", "", Plain("%!PS")},
    {"LineEndsKept", "%!PS\r\na\rb\nc\r", "", Plain("%!PS\r\na\rb\nc\r")},
    {"BinaryBytesPass", "%!PS\n\0\x1b\x04\xff\r\0\n"s, "", Plain("%!PS\n\0\x1b\x04\xff\r\0\n"s)},
    {"HeaderCarriesTheOptions", "%!PS\n", "com.apple.print.JobInfo.PMJobName=a OVEconoMode=true",
     kStart +
         "@PJL SET STRINGCODESET = UTF8\n@PJL JOB NAME = \"a\"\n@PJL SET LDUPLICATEHELDJOBS = DELETE\n"
         "@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 0\n@PJL SET LIMAGECONTRAST = 0\n"
         "@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n" +
         kEnter + "%!PS\n" + kUEL},
    {"TitleCannotEndTheHeader", "%!PS\n", "com.apple.print.JobInfo.PMJobName='t\n\x1b%-12345X\nquit\n'",
     kStart + kCodeSet + "@PJL JOB NAME = \"t%-12345Xquit\"\n" + kDefaultLines + kEnter + "%!PS\n" + kUEL},
    // A job with its own prelude: its first line gives way to the filter's,
    // its job name lines to the header's, and its end is its own.
    {"OwnPrelude",
     kUEL + "@PJL JOB\r\n@PJL JOB NAME = \"app\"\r\n@PJL SET RESOLUTION = 600\r\n" + kEnter + "%!PS\n%%EOF\n" + kUEL,
     "", kStart + "@PJL SET RESOLUTION = 600\r\n" + kHeader + kEnter + "%!PS\n%%EOF\n" + kUEL},
    {"OwnPreludeEnterLineWithCrLf", kUEL + "@PJL\n@PJL ENTER LANGUAGE = POSTSCRIPT\r\n%!PS\n", "",
     kStart + kHeader + "@PJL ENTER LANGUAGE = POSTSCRIPT\r\n%!PS\n"},
    {"OwnPreludeNeverSwitches", kUEL + "@PJL INFO ID\n@PJL JOB NAME = \"x\"\n@PJL INFO STATUS\n", "",
     kStart + "@PJL INFO STATUS\n"},
    {"OwnPreludeFirstLineOnly", kUEL + "@PJL COMMENT x", "", kStart},
    // The language switch on the first line itself keeps its switch.
    {"FirstLineIsTheSwitch", kUEL + "@PJL ENTER LANGUAGE = POSTSCRIPT\n%!PS\nshowpage\n%%EOF\n\x04", "",
     kStart + kHeader + kEnter + "%!PS\nshowpage\n%%EOF\n"},
    {"PreludeLinesAreNotRewritten", kUEL + "@PJL\n@PJL COMMENT %RBINumCopies: 3\n" + kEnter + "%RBINumCopies: 3\n",
     kHeld, kStart + "@PJL COMMENT %RBINumCopies: 3\n" + kHeldHeader + kEnter + kCollate3 + "%RBINumCopies: 3\n"},
    {"CtrlDAfterEndComment", "%!PS\n%%EOF\n\x04", "", Plain("%!PS\n%%EOF\n")},
    // A line's text ends at its first NUL: "\x04\0\n" is a lone Ctrl-D too.
    {"EveryLoneCtrlDAfterEndComment", "%!PS\n%%EOF\n\x04\0\nx\n\x04"s, "", Plain("%!PS\n%%EOF\nx\n")},
    {"CtrlDWithLineEndKept", "%!PS\n%%EOF\n\x04\n", "", Plain("%!PS\n%%EOF\n\x04\n")},
    {"CtrlDBeforeEndCommentKept", "%!PS\n\x04\0\n%%EOF\n"s, "", Plain("%!PS\n\x04\0\n%%EOF\n"s)},
    {"EndCommentWithCrLfDoesNotCount", "%!PS\n%%EOF\r\n\x04", "", Plain("%!PS\n%%EOF\r\n\x04")},
    {"CollatedCopiesBeforeEachCommentLine", "%!PS\n%RBINumCopies: 3\nx\n%%RBINumCopies: 3\n", kHeld,
     kStart + kHeldHeader + kEnter + "%!PS\n" + kCollate3 + "%RBINumCopies: 3\nx\n" + kCollate3 + "%%RBINumCopies: 3\n" +
         kUEL},
    {"CollatedCopiesNotOnFirstLine", "%RBINumCopies: 3\n",
     "OVPrintMode=Hold com.apple.print.PrintSettings.PMCopies..n.=3",
     kStart + kCodeSet + "@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PUBLIC\n" + kDefaultLines + kEnter +
         "%RBINumCopies: 3\n" + kUEL},
    {"NoCollatedCopiesForPrint", "%!PS\n%RBINumCopies: 3\n",
     "OVPrintMode=Print com.apple.print.PrintSettings.PMCopies..n.=3", Plain("%!PS\n%RBINumCopies: 3\n")},
    {"BorderCorrected", "%!PS\n0 0 translate 0.5 0.5 scale\n10 20 100 200 ESPrs\n", kBorder,
     Plain("%!PS\n0 0 translate 0.5 0.5 scale\n12.00 22.00 96.00 196.00 ESPrs\r\n")},
    {"BorderOff", "%!PS\n0 0 translate 0.5 0.5 scale\n10 20 100 200 ESPrs\n", "",
     Plain("%!PS\n0 0 translate 0.5 0.5 scale\n10 20 100 200 ESPrs\n")},
    {"BorderAcrossAnOverLongLine", "%!PS\n" + std::string(1023, ' ') + "0 0 10 10 ESPrs\n", kBorder,
     Plain("%!PS\n" + std::string(1023, ' ') + "1.00 1.00 8.00 8.00 ESPrs\r\n")},
    {"OverLongLinesUnchanged", "%!PS\n" + std::string(5000, 'A') + "\r\n", "",
     Plain("%!PS\n" + std::string(5000, 'A') + "\r\n")},
    {"EmptyJob", "", "", "", "ERROR: Empty print file!\n"},
};

class GoldenStreamTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenStreamTest, WritesTheStream) {
  const GoldenCase& c = GetParam();
  FilterRun run = RunFilter(c.input, c.options.c_str());
  EXPECT_EQ(run.output, c.output);
  EXPECT_EQ(run.log, c.log);
  // Holds for EmptyJob too: it logs an error but does not fail.
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(FilterGolden, GoldenStreamTest, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Failed, not printed: the spooler stops the job instead of calling it done.
TEST(FilterGolden, PPDThatDoesNotOpenFailsTheJobWithoutOutput) {
  FilterRun run = RunFilter("%!PS\n", "", "/nonexistent/QX.ppd");
  // Not even kStart may be written before the PPD has opened.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.log, "ERROR: ppeOpenFile(/nonexistent/QX.ppd)\n");
  EXPECT_EQ(run.status, 1);
}

// Compares the filter with itself, not with a golden stream, so it shows only that read boundaries
// do not matter.
TEST(FilterGolden, SameStreamWhenInputArrivesInSmallPieces) {
  // Holds what a boundary could break: CR LF pairs, a copies comment, a line longer than the
  // largest piece, a border line and a final Ctrl-D after the end comment.
  std::string job = "%!PS\r\n%RBINumCopies: 2\r\n" + std::string(3000, 'x') + "\r\n0 0 10 10 ESPrs\r\n%%EOF\n\x04";
  std::string options = "OVPrintMode=Store com.apple.print.PrintSettings.PMCopies..n.=2 " + kBorder;
  JobOptions parsed(options.c_str());
  StringSink whole;
  StringSink log;
  MemorySource at_once(std::span<const char>(job.data(), job.size()));
  FilterJob(at_once, whole, log, parsed.count(), parsed.options());
  // With 5, the first read can end between the CR and LF of "%!PS\r\n"; with 1, every pair is
  // split.
  for (std::size_t piece : {1u, 2u, 5u, 1023u}) {
    // Reading uses the source up, so each size needs a new one.
    TrickleSource trickle(job, piece);
    StringSink out;
    FilterJob(trickle, out, log, parsed.count(), parsed.options());
    EXPECT_EQ(out.str(), whole.str()) << "piece " << piece;
  }
  // The log is shared by the whole run and all the trickled ones, so one check covers them.
  EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace filtertest
