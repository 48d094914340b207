// The rewrites of single lines: border correction, the text tests, and
// what the options turn on.
#include "tarnfilter/PassThrough.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tarnfilter/BorderCorrection.h"
#include "tarnfilter/BorderMemo.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/LineText.h"
#include "FilterTestSupport.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

using namespace std::string_literals;

// One line through CorrectBorder, which takes the scale by pointer: it goes in as scale_before and
// is compared with scale_after. The two texts are std::string, not const char*, so that a row can
// hold a NUL byte.
struct BorderCase {
  const char* name;
  float scale_before;
  std::string line;
  std::string after;
  float scale_after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BorderCase.
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

// At scale 0.5 the border is 2 units on each side: x and y go up by 2 (10 to 12), width and height
// go down by 4 (100 to 96). At scale 1 it is 1 unit, which gives 11, 21, 98 and 198. A rewritten
// line ends with CR LF whatever it ended with before; a line left alone keeps its own bytes, line
// end included. A translate and scale line with three numbers takes the third as the scale; with
// two, the old scale stays.
const BorderCase kBorderCases[] = {
    {"MovesRectangleInward", 0.5f, "10 20 100 200 ESPrs\n", "12.00 22.00 96.00 196.00 ESPrs\r\n", 0.5f},
    {"UnscaledPage", 1.0f, "10 20 100 200 ESPrs\n", "11.00 21.00 98.00 198.00 ESPrs\r\n", 1.0f},
    {"CrLineEndBecomesCrLf", 1.0f, "0 0 10 10 ESPrs\r", "1.00 1.00 8.00 8.00 ESPrs\r\n", 1.0f},
    // In double precision these would print as 3.00 and 4.67.
    {"SinglePrecisionArithmetic", 0.5f, "1.005 2.675 100 200 ESPrs\n", "3.01 4.68 96.00 196.00 ESPrs\r\n", 0.5f},
    {"ZeroWidthUnchanged", 1.0f, "10 20 0 200 ESPrs\n", "10 20 0 200 ESPrs\n", 1.0f},
    {"ZeroHeightUnchanged", 1.0f, "10 20 100 0 ESPrs\n", "10 20 100 0 ESPrs\n", 1.0f},
    {"FewerNumbersUnchanged", 1.0f, "10 20 100 ESPrs\n", "10 20 100 ESPrs\n", 1.0f},
    {"NotFollowedByLineEndUnchanged", 1.0f, "10 20 100 200 ESPrs x\n", "10 20 100 200 ESPrs x\n", 1.0f},
    {"NoLineEndUnchanged", 1.0f, "10 20 100 200 ESPrs", "10 20 100 200 ESPrs", 1.0f},
    {"AfterNulUnchanged", 1.0f, "10 20 100 200 \0ESPrs\n"s, "10 20 100 200 \0ESPrs\n"s, 1.0f},
    {"TranslateScaleSetsScale", 1.0f, "0 0 translate 0.5 0.5 scale\n", "0 0 translate 0.5 0.5 scale\n", 0.5f},
    {"ThreeNumbersAreEnough", 1.0f, "5 5 translate 0.25 scale\n", "5 5 translate 0.25 scale\n", 0.25f},
    {"TwoNumbersKeepScale", 0.5f, "5 5 translate scale\n", "5 5 translate scale\n", 0.5f},
    {"NeedsBothWords", 1.0f, "5 5 translate 0.25 0.25\n", "5 5 translate 0.25 0.25\n", 1.0f},
    {"WordsAfterNulDoNotCount", 1.0f, "5 5 translate 0.25 \0scale\n"s, "5 5 translate 0.25 \0scale\n"s, 1.0f},
};

class CorrectBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(CorrectBorderTest, RewritesTheLine) {
  const BorderCase& c = GetParam();
  char buffer[kLineBufferSize];
  float scale = c.scale_before;
  EXPECT_EQ(std::string(CorrectBorder(c.line, buffer, &scale)), c.after);
  // Comparing floats exactly works here because 1, 0.5 and 0.25 all have exact binary forms.
  EXPECT_EQ(scale, c.scale_after);
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits. The prefix is also the suite name of the test below, so the filter FilterBorder* runs
// both.
INSTANTIATE_TEST_SUITE_P(FilterBorder, CorrectBorderTest, ::testing::ValuesIn(kBorderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterBorder, HugeNumbersStillFitTheLineBuffer) {
  char buffer[kLineBufferSize];
  float scale = 1e-30f;
  // So close to the largest float, each number prints with 39 digits before the point; the four of
  // them make a line of about 180 characters.
  std::string_view after = CorrectBorder("-3.4e38 -3.4e38 3.4e38 3.4e38 ESPrs\n", buffer, &scale);
  EXPECT_LT(after.size(), kLineBufferSize);
  // The text has to start at the front of buffer, with its NUL right after the last byte of the
  // view.
  EXPECT_EQ(std::strlen(buffer), after.size());
  EXPECT_TRUE(after.ends_with(" ESPrs\r\n"));
}

// The memo against the correction itself, over a stream of lines that
// come back with the same and with another scale, lines of every size
// around its limits, more lines than it has places, and lines that lie in
// the buffer that the correction writes to.
TEST(FilterBorder, MemoGivesTheCorrectionsBytesAndScale) {
  std::vector<std::string> lines;
  for (const BorderCase& c : kBorderCases) {
    lines.push_back(c.line);
  }
  std::mt19937 random(20261219);
  for (int i = 0; i < 150; ++i) {
    const int x = static_cast<int>(random() % 700);
    lines.push_back(std::to_string(x) + " 20 " + std::to_string(x + 100) + " 822 ESPrs" + (i % 3 == 0 ? "\r\n" : "\n"));
    lines.push_back(std::to_string(x) + " 36 translate 0." + std::to_string(i) + " 0.5 scale\n");
    lines.push_back(std::string(static_cast<std::size_t>(i) % 70, '1') + " 2 3 4 ESPrs\n");
  }
  lines.push_back("12345678901234567890123456789012345678901234567890 1 1 1 ESPrs\n");
  const float scales[] = {1.0f, 0.5f, 0.25f, 1e-30f, -0.0f};
  BorderMemo memo;
  float memo_scale = 1.0f;
  float scale = 1.0f;
  for (int step = 0; step < 20000; ++step) {
    const std::string& line = lines[random() % (step < 10000 ? 40 : lines.size())];
    if (step % 97 == 0) {
      memo_scale = scale = scales[random() % std::size(scales)];
    }
    char memo_buffer[kLineBufferSize];
    char buffer[kLineBufferSize];
    std::string_view memo_line = line;
    std::string_view plain_line = line;
    if (step % 5 == 0) {
      std::memcpy(memo_buffer, line.data(), line.size());
      std::memcpy(buffer, line.data(), line.size());
      memo_line = std::string_view(memo_buffer, line.size());
      plain_line = std::string_view(buffer, line.size());
    }
    const std::string expected(CorrectBorder(plain_line, buffer, &scale));
    const std::string_view after = memo.Correct(memo_line, memo_buffer, &memo_scale);
    ASSERT_EQ(std::string(after), expected) << "step " << step << ": " << line;
    ASSERT_EQ(std::bit_cast<uint32_t>(memo_scale), std::bit_cast<uint32_t>(scale)) << "step " << step;
    ASSERT_TRUE(after.data() == memo_line.data() || after.data() == memo_buffer) << "step " << step;
  }
}

struct SettingsCase {
  const char* name;
  const char* options;
  bool border;
  std::optional<int32_t> copies;
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

// A count is expected only where the job has a print mode other than print and asks for more than
// one copy. The count is read up to the first character that is not a digit, so 4x gives 4.
const SettingsCase kSettingsCases[] = {
    {"Nothing", "", false, std::nullopt},
    {"BorderTrueAnyCase", "com.apple.print.PrintSettings.PMBorder..b.=TRUE", true, std::nullopt},
    {"BorderOtherWord", "com.apple.print.PrintSettings.PMBorder..b.=yes", false, std::nullopt},
    {"HeldWithCopies", "OVPrintMode=Secure com.apple.print.PrintSettings.PMCopies..n.=3", false, 3},
    {"ModeNameAnyCase", "ovprintmode=hold com.apple.print.printsettings.pmcopies..n.=2", false, 2},
    {"PrintModeNoBlock", "OVPrintMode=print com.apple.print.PrintSettings.PMCopies..n.=3", false, std::nullopt},
    {"OneCopyNoBlock", "OVPrintMode=Store com.apple.print.PrintSettings.PMCopies..n.=1", false, std::nullopt},
    {"NoModeNoBlock", "com.apple.print.PrintSettings.PMCopies..n.=3", false, std::nullopt},
    {"NoCopiesNoBlock", "OVPrintMode=Proof", false, std::nullopt},
    {"AnyOtherModeHolds", "OVPrintMode=Later com.apple.print.PrintSettings.PMCopies..n.=4x", false, 4},
};

class PassThroughSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(PassThroughSettingsTest, ReadsTheOptions) {
  const SettingsCase& c = GetParam();
  JobOptions options(c.options);
  PassThroughSettings settings = ReadPassThroughSettings(options.count(), options.options());
  EXPECT_EQ(settings.border, c.border);
  EXPECT_EQ(settings.collated_copies, c.copies);
}

INSTANTIATE_TEST_SUITE_P(FilterPassThroughSettings, PassThroughSettingsTest, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pass-through as its rules read, one byte at a time.
std::string ReferencePassThrough(const std::string& input, const PassThroughSettings& settings) {
  return qxtest::ReferencePassThrough(ReferenceLines(input, kLineBufferSize), settings.border,
                                      settings.collated_copies);
}

// The pass-through over all of source, wired as the filter wires it.
std::string RunPassThrough(ByteSource& source, const PassThroughSettings& settings) {
  StringSink sink;
  OutputStream out(sink);
  // The reader holds on to out, so out is declared first and destroyed last. Runs written in place
  // stay in the reader's block until a flush, and the next read overwrites that block.
  InputStream in(source, &out);
  PassThrough(in, out, settings);
  // Without this flush, whatever out still buffers would be missing from the result.
  out.Flush();
  return sink.str();
}

// Random jobs made of what the rewrites look for, what looks nearly like
// it, line ends of every kind, NUL bytes and long runs, in jobs large
// enough to cross the reader's blocks, read in pieces of any size.
TEST(FilterPassThrough, FollowsTheRulesOnRandomJobs) {
  const std::string pieces[] = {"%RBINumCopies: 2",
                                "%RBINumCopies",
                                "scale",
                                "translate",
                                "36 36 translate 0.5 0.25 scale",
                                "ESPrs",
                                "10 20 575 822 ESPrs",
                                "1.5 -2 3e1 4 ESPrs",
                                "0 0 0 5 ESPrs",
                                "%%EOF\n",
                                "%%EOF",
                                "\x04",
                                "\n",
                                "\r",
                                "\r\n",
                                std::string(1, '\0'),
                                " ",
                                "s",
                                "c",
                                ":",
                                "%",
                                "e",
                                "0.5",
                                "-12.75",
                                "show",
                                "moveto",
                                std::string(1022, 'A'),
                                std::string(3000, '7'),
                                std::string(200, 'x')};
  std::mt19937 random(20260611);
  for (int round = 0; round < 150; ++round) {
    std::string input;
    const std::size_t length = round % 10 == 0 ? 200000 : 4000;
    while (input.size() < length) {
      input += pieces[random() % std::size(pieces)];
    }
    PassThroughSettings settings;
    settings.border = round % 2 == 0;
    if (round % 3 != 0) {
      settings.collated_copies = 2 + round % 5;
    }
    const std::size_t piece = round % 4 == 0 ? 1 + random() % 50 : 1 + random() % 100000;
    TrickleSource source(input, piece, static_cast<uint32_t>(round));
    ASSERT_EQ(RunPassThrough(source, settings), ReferencePassThrough(input, settings))
        << "round " << round << " piece " << piece;
  }
}

// Each kind of line that a rewrite looks at, among other lines, read in
// pieces of every size up to the job's: the line, its anchor, its line end
// or the CR of a CR LF falls on the edge of the reader's block somewhere.
TEST(FilterPassThrough, RewriteLinesWhereverTheReadsEnd) {
  const std::string k1022(1022, 'a');
  const std::string jobs[] = {
      "x\n%%EOF\n\x04",
      "x\n%%EOF\r\n\x04",
      "%%EOF\n\x04\0\0\n\x04\n\x04"s,
      "0 0 translate 0.5 0.5 scale\n10 20 100 200 ESPrs\n1 2 3 4 ESPrs\r\n5 6 7 8 ESPrs\r9 9 9 9 ESPrs",
      "a\n%RBINumCopies: 2\nb%RBINumCopies:\r",
      std::string(1023, 'p') + "%%EOF\n\x04",
      k1022 + "\r\n%%EOF\n\x04",
      std::string(2046, 'q') + "10 20 100 200 ESPrs\n" + std::string(1020, 'r') + "ESPrs\n",
      "ESPrs\n" + std::string(1018, 's') + "ESPrs\r\n",
      // The last transform before a border counts; one that sets nothing
      // does not hide the one before it.
      "0 0 translate 0.5 0.5 scale\nx\n1 1 translate 0.25 scale\n10 20 100 200 ESPrs\n",
      "0 0 translate 0.5 scale\r5 5 translate scale\r\nsl translate\n10 20 100 200 ESPrs\n",
      // A transform in the second piece of a long line counts; one that
      // the cut splits does not.
      std::string(1023, 'b') + "1 1 translate 0.25 scale\n10 20 100 200 ESPrs\n",
      "0 0 translate 0.5 scale\n1 1 " + std::string(1015, ' ') + "translate 0.25 scale\n10 20 100 200 ESPrs\n",
  };
  PassThroughSettings all;
  all.border = true;
  all.collated_copies = 3;
  for (const PassThroughSettings& settings : {PassThroughSettings{}, all}) {
    for (const std::string& job : jobs) {
      const std::string expected = ReferencePassThrough(job, settings);
      std::vector<std::size_t> pieces;
      for (std::size_t piece = 1; piece < job.size(); piece += piece < 80 ? 1 : 37) {
        pieces.push_back(piece);
      }
      pieces.push_back(job.size());  // the whole job in one read: every line in one run
      for (std::size_t piece : pieces) {
        TrickleSource source(job, piece);
        ASSERT_EQ(RunPassThrough(source, settings), expected)
            << "job of " << job.size() << " bytes, piece " << piece << ", border " << settings.border;
      }
    }
  }
}

// A transform read many blocks before the border it scales, with lines of
// every kind between them, read in pieces of several sizes.
TEST(FilterPassThrough, TransformFarBeforeTheBorder) {
  std::string job = "0 0 translate 0.5 0.5 scale\n";
  while (job.size() < 300000) {
    job += "12 34 moveto (slanted translation) show\n" + std::string(job.size() % 1500, 'h') + "\r";
  }
  job += "10 20 100 200 ESPrs\n";
  PassThroughSettings border;
  border.border = true;
  const std::string expected = ReferencePassThrough(job, border);
  ASSERT_NE(expected.find("12.00 22.00 96.00 196.00 ESPrs\r\n"), std::string::npos);
  for (std::size_t piece : {1000, 4093, 65536, 300000}) {
    TrickleSource source(job, piece);
    ASSERT_EQ(RunPassThrough(source, border), expected) << "piece " << piece;
  }
}

// Hands out the given pieces, one per read.
class PieceSource final : public ByteSource {
 public:
  explicit PieceSource(std::vector<std::string> pieces) : pieces_(std::move(pieces)) {}
  std::size_t Read(std::span<char> buffer) override {
    // Zero bytes means the end of the input, and further calls repeat it. An empty piece would
    // look the same, so the list must not hold one.
    if (next_ == pieces_.size()) {
      return 0;
    }
    const std::string& piece = pieces_[next_++];
    // Each piece has to fit the reader's buffer. Bytes after the piece are left as they were,
    // which the test below depends on.
    std::memcpy(buffer.data(), piece.data(), piece.size());
    return piece.size();
  }

 private:
  std::vector<std::string> pieces_;
  std::size_t next_ = 0;
};

// A read that ends with a CR leaves the question of its LF to the next
// read, whatever an earlier, longer read left in the block after it.
TEST(FilterPassThrough, CrAtTheEndOfAReadWaitsForTheNext) {
  // With "\nz\n" the CR and the LF are one line end split over two reads; with "z\n" the CR ends
  // its line alone. The second read is 4 bytes long, so the fifth byte of the block is still an LF
  // from the first, and taking it for the CR's own would change the output.
  for (const char* next : {"\nz\n", "z\n"}) {
    // The first read leaves an LF right after where the second ends.
    PieceSource source({"a\n\n\n\n\n", "b\nc\r", next});
    EXPECT_EQ(RunPassThrough(source, PassThroughSettings{}), std::string("a\n\n\n\n\nb\nc\r") + next);
  }
}

TEST(FilterLineText, ContainsLooksOnlyBeforeTheFirstNul) {
  constexpr LineNeedle kNeedle("%RBINumCopies:");
  // The s suffix keeps the bytes after the NUL in the string. Here the needle stands on both sides
  // of it, and the first one counts.
  EXPECT_TRUE(LineContains("ab%RBINumCopies: 1\n\0%RBINumCopies:"s, kNeedle));
  EXPECT_FALSE(LineContains("ab\0%RBINumCopies: 1\n"s, kNeedle));
  EXPECT_FALSE(LineContains("%RBINumCopies", kNeedle));
  // The needle may fill the whole line, with no line end after it; the check above is one byte
  // short of it.
  EXPECT_TRUE(LineContains("%RBINumCopies:", kNeedle));
}

}  // namespace
}  // namespace filtertest
