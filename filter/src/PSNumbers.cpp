#include "tarnfilter/PSNumbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

#include "tarnfilter/Constants.h"

namespace tarnfilter {
namespace {

constexpr bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Where strtof could start a number: a sign, a digit, a point, inf, nan.
bool CouldStartFloat(char c) {
  return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

constexpr int kEndOfInput = EOF;

// Integers below this, and the powers of ten up to kPowersOfTen.back(),
// are exact in a float; the quotient of two of them is then rounded once,
// to nearest, which is what strtof gives for the decimal. Only where float
// arithmetic is done in float: a wider intermediate would round twice.
constexpr bool kFloatDivisionRoundsOnce = FLT_EVAL_METHOD == 0;
constexpr uint64_t kExactLimit = uint64_t{1} << 24;
// Up to this many digits make an integer that a uint64_t holds; with more,
// strtof decides.
constexpr std::size_t kMostDigits = 19;
constexpr std::array<float, 11> kPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// One piece of a scan format: a run of white space, which matches any
// white space in the text, none included; a "%f"; or ordinary characters,
// begin and size in the format, which match themselves one for one.
struct Step {
  enum class Kind : uint8_t { kSpace, kFloat, kText };
  Kind kind = Kind::kSpace;
  std::size_t begin = 0;
  std::size_t size = 0;
};

constexpr std::size_t kMaxSteps = 16;
struct Steps {
  std::array<Step, kMaxSteps> steps{};
  std::size_t count = 0;
};

// The format's pieces, found when the program is built (kStepsOf is
// constexpr); a format with any other conversion, or more than four, does
// not compile. Pieces that cannot change the result are left out: white
// space before a "%f", which skips white space itself, and whatever follows
// the last "%f" when there is one (past it, the end of the text and a
// mismatch both give the count).
constexpr Steps Compile(const char* format) {
  Steps out;
  std::size_t floats = 0;
  std::size_t after_last_float = 0;
  for (std::size_t i = 0; format[i] != '\0';) {
    Step step;
    if (IsSpace(format[i])) {
      while (IsSpace(format[i])) {
        ++i;
      }
      if (format[i] == '%') {
        continue;
      }
    } else if (format[i] == '%') {
      if (format[i + 1] != 'f' || ++floats > std::tuple_size_v<ScannedFloats>) {
        throw "only up to four %f conversions";
      }
      step.kind = Step::Kind::kFloat;
      i += 2;
    } else {
      step = {.kind = Step::Kind::kText, .begin = i, .size = 0};
      for (; format[i] != '\0' && format[i] != '%' && !IsSpace(format[i]); ++i) {
        ++step.size;
      }
    }
    out.steps.at(out.count++) = step;
    after_last_float = step.kind == Step::Kind::kFloat ? out.count : after_last_float;
  }
  out.count = floats > 0 ? after_last_float : out.count;
  return out;
}

template <const char* const& kFormat>
inline constexpr Steps kStepsOf = Compile(kFormat);

// One match of a format on a text: where the text is, the numbers read.
struct Match {
  const char* in;
  ScannedFloats* values;
  int count;
  // A number that only strtof can convert exactly came out of float's
  // range, which sscanf reports its own way.
  bool out_of_range;
  bool ended;
  // sscanf's result once the match has ended; nothing when sscanf itself
  // must decide.
  std::optional<int> result;

  void End(std::optional<int> value) {
    result = value;
    ended = true;
  }
  // The result when the text ends where more of the format stands.
  int AtEndOfInput() const { return count == 0 ? kEndOfInput : count; }
};

// strtof's value of the decimal [begin, end); false when it is out of
// float's range.
bool ConvertExactly(const char* begin, const char* end, float* value) {
  auto [stop, error] = std::from_chars(begin, end, *value);
  return error == std::errc() && stop == end;
}

// The plain decimal [begin, end), whose count digits make the integer
// digits (when count is at most kMostDigits) with decimals of them after
// the point, as strtof reads it.
[[gnu::always_inline]] inline void Convert(Match* m, const char* begin, const char* end, std::size_t count,
                                           uint64_t digits, std::size_t decimals) {
  float& value = (*m->values)[static_cast<std::size_t>(m->count)];
  if (kFloatDivisionRoundsOnce && count <= kMostDigits && digits < kExactLimit && decimals < kPowersOfTen.size()) {
    value = static_cast<float>(digits) / kPowersOfTen[decimals];
    value = *begin == '-' ? -value : value;
    return;
  }
  m->out_of_range = m->out_of_range || !ConvertExactly(begin, end, &value);
}

// sscanf's "%f" for plain decimals: "-"? digits ("." digits)? with at
// least one digit, ending at a byte that cannot go on a number (so not
// ".", "e", "E", "x", "X"). Anything else where a number may stand
// (exponents, "+", hex, inf, nan) leaves the result to sscanf.
[[gnu::always_inline]] inline void MatchFloat(Match* m) {
  const char* p = m->in;
  while (IsSpace(*p)) {
    ++p;
  }
  if (*p == '\0') {
    return m->End(m->AtEndOfInput());
  }
  const char* const begin = p;
  p += *p == '-' ? 1 : 0;
  const char* const first_digit = p;
  uint64_t digits = 0;
  for (; IsDigit(*p); ++p) {
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
  }
  const auto whole = static_cast<std::size_t>(p - first_digit);
  std::size_t decimals = 0;
  if (*p == '.') {
    const char* const after_point = ++p;
    for (; IsDigit(*p); ++p) {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    }
    decimals = static_cast<std::size_t>(p - after_point);
  }
  if (whole + decimals == 0) {
    // No digit: a matching failure, unless strtof could read a number.
    return m->End(CouldStartFloat(*begin) ? std::nullopt : std::optional<int>(m->count));
  }
  if (*p == '.' || *p == 'e' || *p == 'E' || *p == 'x' || *p == 'X') {
    return m->End(std::nullopt);
  }
  Convert(m, begin, p, whole + decimals, digits, decimals);
  m->in = p;
  ++m->count;
}

// Ordinary characters: the first that differs ends the match, as the end
// of the input (a NUL, which the format never holds) or as a mismatch.
[[gnu::always_inline]] inline void MatchText(Match* m, const char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (m->in[i] != text[i]) {
      return m->End(m->in[i] == '\0' ? m->AtEndOfInput() : m->count);
    }
  }
  m->in += size;
}

template <const char* const& kFormat, std::size_t kIndex>
[[gnu::always_inline]] inline void MatchStep(Match* m) {
  constexpr Step kStep = kStepsOf<kFormat>.steps[kIndex];
  if (m->ended) {
    return;
  }
  if constexpr (kStep.kind == Step::Kind::kSpace) {
    while (IsSpace(*m->in)) {
      ++m->in;
    }
  } else if constexpr (kStep.kind == Step::Kind::kFloat) {
    MatchFloat(m);
  } else {
    MatchText(m, kFormat + kStep.begin, kStep.size);
  }
}

// The whole format on the text, one step after the other in straight
// code; sscanf's result, or nothing when sscanf must decide.
template <const char* const& kFormat, std::size_t... kIndex>
std::optional<int> MatchPlainDecimals(Match* m, std::index_sequence<kIndex...>) {
  (MatchStep<kFormat, kIndex>(m), ...);
  return m->ended ? m->result : std::optional<int>(m->count);
}

// sscanf itself, for the texts that the match leaves to it.
int LibraryScan(const char* text, const char* format, ScannedFloats* values) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return std::sscanf(text, format, &(*values)[0], &(*values)[1], &(*values)[2], &(*values)[3]);
#pragma GCC diagnostic pop
}

}  // namespace

template <const char* const& kFormat>
int ScanFloats(const char* text, int wanted, ScannedFloats* values) {
  Match m{.in = text, .values = values, .count = 0, .out_of_range = false, .ended = false, .result = std::nullopt};
  std::optional<int> count = MatchPlainDecimals<kFormat>(&m, std::make_index_sequence<kStepsOf<kFormat>.count>());
  if (count && (*count < wanted || !m.out_of_range)) {
    return *count;
  }
  return LibraryScan(text, kFormat, values);
}

template int ScanFloats<kPSScanBorder>(const char* text, int wanted, ScannedFloats* values);
template int ScanFloats<kPSScanTranslateScale>(const char* text, int wanted, ScannedFloats* values);

std::size_t FormatFixed2(float value, char* out) {
  // Beyond this the hundredths leave the range of uint64_t; inf and nan
  // have words of their own.
  constexpr float kFastLimit = 1e15f;
  if (!std::isfinite(value) || std::fabs(value) >= kFastLimit) {
    int length = std::snprintf(out, kFixed2Size, "%.2f", static_cast<double>(value));
    return static_cast<std::size_t>(length);
  }
  // A float times 100 is exact in a double, so rounding it to an integer
  // (to nearest, ties to even, as printf rounds) gives printf's digits.
  // Below 2^52, adding and taking away 2^52 rounds so; above it a double
  // holds only integers.
  constexpr double kTwoTo52 = 0x1p52;
  double hundredths = std::fabs(static_cast<double>(value) * 100.0);
  hundredths = hundredths < kTwoTo52 ? (hundredths + kTwoTo52) - kTwoTo52 : hundredths;
  auto n = static_cast<uint64_t>(hundredths);
  char* p = out;
  if (std::signbit(value)) {
    *p++ = '-';
  }
  p = std::to_chars(p, out + kFixed2Size, n / 100).ptr;
  *p++ = '.';
  *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return static_cast<std::size_t>(p - out);
}

}  // namespace tarnfilter
