#include "tarnfilter/PSNumbers.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>
#include <tuple>

namespace tarnfilter {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Where strtof could start a number: a sign, a digit, a point, inf, nan.
bool CouldStartFloat(char c) {
  return IsDigit(c) || c == '-' || c == '+' || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

constexpr int kEndOfInput = EOF;

// A plain decimal that the matcher found: where it stands, and its digits
// as an integer with the count of those after the point, while that
// integer stays exact in a float.
struct Token {
  const char* begin;
  const char* end;
  uint32_t digits;   // all its digits as one integer, if below kExactLimit
  int32_t decimals;  // how many of them follow the point
  bool negative;
};
using Tokens = std::array<Token, std::tuple_size_v<ScannedFloats>>;

// Integers below this, and the powers of ten up to kPowersOfTen.back(),
// are exact in a float; the quotient of two of them is then rounded once,
// to nearest, which is what strtof gives for the decimal. Only where float
// arithmetic is done in float: a wider intermediate would round twice.
constexpr bool kFloatDivisionRoundsOnce = FLT_EVAL_METHOD == 0;
constexpr uint32_t kExactLimit = uint32_t{1} << 24;
constexpr std::array<float, 11> kPowersOfTen = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Reads the digits at *in into token, moving *in past them and counting
// them in *count. Once the integer reaches kExactLimit it stays there or
// above: strtof then decides.
void ReadDigits(const char** in, Token* token, int* count, bool after_point) {
  const char* p = *in;
  for (; IsDigit(*p); ++p) {
    ++*count;
    if (token->digits < kExactLimit) {
      token->digits = token->digits * 10 + static_cast<uint32_t>(*p - '0');
      token->decimals += after_point ? 1 : 0;
    }
  }
  *in = p;
}

// sscanf's matching for plain decimals: "-"? digits ("." digits)? with at
// least one digit, ending at a byte that cannot go on a number (so not
// ".", "e", "E", "x", "X"). Records where the numbers stand and returns
// sscanf's result; nothing when the text has anything else where a number
// may stand (exponents, "+", hex, inf, nan): sscanf decides then.
std::optional<int> MatchPlainDecimals(const char* in, const char* format, Tokens* tokens) {
  int count = 0;
  while (*format != '\0') {
    if (IsSpace(*format)) {
      while (IsSpace(*format)) {
        ++format;
      }
      while (IsSpace(*in)) {
        ++in;
      }
      continue;
    }
    if (format[0] == '%' && format[1] == 'f') {
      format += 2;
      while (IsSpace(*in)) {
        ++in;
      }
      if (*in == '\0') {
        return count == 0 ? kEndOfInput : count;
      }
      if (count >= static_cast<int>(tokens->size())) {
        return std::nullopt;
      }
      Token& token = (*tokens)[static_cast<std::size_t>(count)];
      token = {.begin = in, .end = in, .digits = 0, .decimals = 0, .negative = *in == '-'};
      in += token.negative ? 1 : 0;
      int digits = 0;
      ReadDigits(&in, &token, &digits, false);
      if (*in == '.') {
        ++in;
        ReadDigits(&in, &token, &digits, true);
      }
      if (digits == 0) {
        if (CouldStartFloat(*token.begin)) {
          return std::nullopt;
        }
        return count;  // no number here: a matching failure
      }
      if (*in == '.' || *in == 'e' || *in == 'E' || *in == 'x' || *in == 'X') {
        return std::nullopt;
      }
      token.end = in;
      ++count;
      continue;
    }
    // Ordinary characters, up to the next space or conversion, match one
    // for one.
    do {
      if (*in == '\0') {
        return count == 0 ? kEndOfInput : count;
      }
      if (*in != *format) {
        return count;
      }
      ++in;
      ++format;
    } while (*format != '\0' && *format != '%' && !IsSpace(*format));
  }
  return count;
}

// The numbers as strtof reads them; false when one is out of float's
// range, which sscanf reports its own way.
bool ConvertTokens(const Tokens& tokens, int count, ScannedFloats* values) {
  for (int i = 0; i < count; ++i) {
    const Token& token = tokens[static_cast<std::size_t>(i)];
    float& value = (*values)[static_cast<std::size_t>(i)];
    if (kFloatDivisionRoundsOnce && token.digits < kExactLimit &&
        token.decimals < static_cast<int32_t>(kPowersOfTen.size())) {
      value = static_cast<float>(token.digits) / kPowersOfTen[static_cast<std::size_t>(token.decimals)];
      value = token.negative ? -value : value;
      continue;
    }
    auto [end, error] = std::from_chars(token.begin, token.end, value);
    if (error != std::errc() || end != token.end) {
      return false;
    }
  }
  return true;
}

}  // namespace

int ScanFloats(const char* text, const char* format, int wanted, ScannedFloats* values) {
  Tokens tokens;
  std::optional<int> count = MatchPlainDecimals(text, format, &tokens);
  if (count && (*count < wanted || ConvertTokens(tokens, *count, values))) {
    return *count;
  }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  return std::sscanf(text, format, &(*values)[0], &(*values)[1], &(*values)[2], &(*values)[3]);
#pragma GCC diagnostic pop
}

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
  double hundredths = std::nearbyint(std::fabs(static_cast<double>(value) * 100.0));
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
