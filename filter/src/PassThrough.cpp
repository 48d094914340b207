#include "tarnfilter/PassThrough.h"

#include <strings.h>

#include <cstring>
#include <string>

#include "tarnfilter/BorderMemo.h"
#include "tarnfilter/Constants.h"
#include "tarnfilter/JobOptions.h"
#include "tarnfilter/LineSieve.h"
#include "tarnfilter/LineText.h"
#include "tarnfilter/Str2Num.h"

namespace tarnfilter {

namespace {
constexpr LineNeedle kFindNumCopies{kPSNumCopiesComment};
}  // namespace

PassThroughSettings ReadPassThroughSettings(int num_options, cups_option_t* options) {
  PassThroughSettings settings;
  settings.border = OptionIs(kOptBorder, kValueTrue, num_options, options);
  // Held jobs (any mode but "Print", read after the job's options are
  // completed, so a key from job-password or OVSecureKey counts as Secure)
  // with two or more copies get the printer's collated-copies setting, so
  // the copies of a held job come out as sets.
  const char* mode = cupsGetOption(kOptPrintMode, num_options, options);
  const char* copies = cupsGetOption(kOptCopies, num_options, options);
  if (mode != nullptr && strcasecmp(mode, kModePrint) != 0 && copies != nullptr && str2num(copies) >= 2) {
    settings.collated_copies = str2num(copies);
  }
  return settings;
}

static std::string CollateBlock(int32_t copies) {
  return std::string(kPSCollateBegin) + std::to_string(copies) + std::string(kPSCollateEnd);
}

namespace {

// Where a line that a rewrite may change can stand. A rewrite looks at a
// line only when it holds one of these strings: "%%EOF" LF, the collated
// copies' comment, "ESPrs" before a line end for the border, or a Ctrl-D
// before a NUL once "%%EOF" has passed. (The lone Ctrl-D without a NUL is
// the input's last byte and so in its last line, which is always tested.)
// Each string is found by an anchor, a byte rare in page descriptions and
// absent from hexadecimal image data: the "O" of "%%EOF", or the "%" that
// it shares with "%RBINumCopies:" when that is looked for too; the "P" of
// "ESPrs"; a Ctrl-D. The transform lines, which set the scale and change
// nothing, are not marks: LastTransformScale finds the one that counts.
class RewriteMarks {
 public:
  RewriteMarks(const PassThroughSettings& settings, bool end_comment)
      : sieve_(Anchors(settings.collated_copies.has_value(), settings.border, end_comment)) {}

  // The first byte in whole (a run of whole lines) where one of the
  // strings has its anchor, or whole's end. A string must lie wholly
  // inside one line to count, and so inside whole.
  const char* Find(std::string_view whole) const {
    const char* const begin = whole.data();
    const char* const end = begin + whole.size();
    for (const char* from = begin; from < end;) {
      auto [base, bits] = sieve_.Find(from, end);
      for (; bits != 0; bits &= bits - 1) {
        if (const char* p = base + __builtin_ctzll(bits); Holds(p, begin, end)) {
          return p;
        }
      }
      from = base + 64;
    }
    return end;
  }

 private:
  // Where each anchor stands in its string.
  static constexpr std::size_t kEndCommentAnchor = 3;
  static constexpr std::size_t kBorderAnchor = 2;

  struct AnchorSet {
    char bytes[LineSieve::kMaxAnchors];
    std::size_t count = 0;
    void Add(char byte) { bytes[count++] = byte; }
    operator std::string_view() const { return std::string_view(bytes, count); }
  };

  static AnchorSet Anchors(bool copies, bool border, bool end_comment) {
    AnchorSet set;
    set.Add(copies ? kPSEndComment[0] : kPSEndComment[kEndCommentAnchor]);
    if (border) {
      set.Add(kPSBorderProc[kBorderAnchor]);
    }
    if (end_comment) {
      set.Add(kCtrlD);
    }
    return set;
  }

  // Whether kText stands in [begin, end) with its byte kAnchor on p. The
  // length known here lets the compiler compare in a few loads.
  template <const std::string_view& kText, std::size_t kAnchor>
  static bool At(const char* p, const char* begin, const char* end) {
    return static_cast<std::size_t>(p - begin) >= kAnchor &&
           static_cast<std::size_t>(end - p) >= kText.size() - kAnchor &&
           std::memcmp(p - kAnchor, kText.data(), kText.size()) == 0;
  }

  // Whether the string of the anchor on p stands there. The sieve finds
  // only the anchors that the settings asked for, so each case is one of
  // them.
  static bool Holds(const char* p, const char* begin, const char* end) {
    switch (*p) {
      case kPSEndComment[kEndCommentAnchor]:
        return At<kPSEndComment, kEndCommentAnchor>(p, begin, end);
      case kPSEndComment[0]:
        static_assert(kPSEndComment[0] == kPSNumCopiesComment[0]);
        return At<kPSEndComment, 0>(p, begin, end) || At<kPSNumCopiesComment, 0>(p, begin, end);
      case kPSBorderProc[kBorderAnchor]:
        // "ESPrs" and the line end after it.
        return At<kPSBorderProc, kBorderAnchor>(p, begin, end) && end - p > 3 && (p[3] == '\n' || p[3] == '\r');
      case kCtrlD:
        return end - p > 1 && p[1] == '\0';
      default:
        return false;
    }
  }

  LineSieve sieve_;
};

constexpr std::size_t kCapacity = kLineBufferSize - 1;

// The scale that the transform lines of run (whole lines of in, from where
// in stands) set, if one does: that of the last of them. The search goes
// backward from the run's end, by the "s" and "l" of "translate" (all of
// its letters are common, those two in a row are not), and stops at the
// first line that sets the scale: a page description writes the transform
// right before the border it scales, so most of a page is never read.
std::optional<float> LastTransformScale(const InputStream& in, std::string_view run, BorderMemo& memo, char* buffer) {
  constexpr std::size_t kPairAt = 4;
  static_assert(kPSTranslate.substr(kPairAt, 2) == "sl");
  const char* const begin = run.data();
  const char* to = begin + run.size();
  // Where the lines are cut from for the words between here and the last
  // word looked at: after the last line end before that word, or the run's
  // start. Kept, so that a long line is searched for its line end once.
  const char* cut_from = to;
  while (const char* pair = LastPair(begin, to, kPSTranslate[kPairAt], kPSTranslate[kPairAt + 1])) {
    const auto at = static_cast<std::size_t>(pair - begin);
    if (at < kPairAt || run.substr(at - kPairAt, kPSTranslate.size()) != kPSTranslate) {
      to = pair + 1;  // not the word: on before it
      continue;
    }
    const char* const word = pair - kPairAt;
    if (word < cut_from) {
      cut_from = in.CutFrom(word);
    }
    const char* const start = InputStream::PieceStart(cut_from, word, kCapacity);
    if (std::optional<float> set = memo.TransformScale(in.LineFrom(start, kCapacity), buffer)) {
      return set;
    }
    to = start;  // the line sets nothing, whatever else it holds
  }
  return std::nullopt;
}

}  // namespace

void PassThrough(InputStream& in, OutputStream& out, const PassThroughSettings& settings) {
  const std::string collate = settings.collated_copies ? CollateBlock(*settings.collated_copies) : std::string();
  float scale = 1.0f;
  BorderMemo border_memo;
  bool end_comment = false;
  RewriteMarks marks(settings, end_comment);
  char buffer[kLineBufferSize];
  for (;;) {
    // The lines before the first mark pass as they are, in one run (the
    // scale taken from them); the line of the mark, or the block's last
    // line, takes the exact tests.
    const std::string_view whole = in.WholeLinesAhead(kCapacity);
    if (!whole.empty()) {
      const char* mark = marks.Find(whole);
      const char* plain_end = mark == whole.data() + whole.size() ? mark : in.LineStartOf(mark, kCapacity);
      const auto plain = static_cast<std::size_t>(plain_end - whole.data());
      if (settings.border) {
        scale = LastTransformScale(in, whole.substr(0, plain), border_memo, buffer).value_or(scale);
      }
      out.WriteInPlace(whole.substr(0, plain));
      in.Skip(plain);
    }
    std::string_view line = in.NextLine(buffer, kCapacity);
    if (line.empty() || out.Failed()) {
      return;
    }
    if (!collate.empty() && LineContains(line, kFindNumCopies)) {
      out.Write(collate);
    }
    if (settings.border) {
      line = border_memo.Correct(line, buffer, &scale);
    }
    if (line == kPSEndComment) {
      if (!end_comment) {
        end_comment = true;
        marks = RewriteMarks(settings, end_comment);
      }
    } else if (end_comment && line[0] == kCtrlD && (line.size() == 1 || line[1] == '\0')) {
      // A lone Ctrl-D after "%%EOF" (its text, up to a NUL, is that one
      // byte) is the PostScript end-of-job byte; inside a PJL job the UEL
      // ends the job instead, so it is dropped.
      continue;
    }
    // Unchanged lines stay where they are until the input reads again,
    // which flushes the output first.
    if (line.data() != buffer) {
      out.WriteInPlace(line);
    } else {
      out.Write(line.data(), line.size());
    }
  }
}

}  // namespace tarnfilter
