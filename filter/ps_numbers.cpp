#include "filter/ps_numbers.h"

#include <charconv>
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

struct Token {
  const char* begin;
  const char* end;
};
using Tokens = std::array<Token, std::tuple_size_v<ScannedFloats>>;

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
      const char* start = in;
      int digits = 0;
      in += *in == '-' ? 1 : 0;
      for (; IsDigit(*in); ++in) {
        ++digits;
      }
      if (*in == '.') {
        for (++in; IsDigit(*in); ++in) {
          ++digits;
        }
      }
      if (digits == 0) {
        if (CouldStartFloat(*start)) {
          return std::nullopt;
        }
        return count;  // no number here: a matching failure
      }
      if (*in == '.' || *in == 'e' || *in == 'E' || *in == 'x' || *in == 'X' ||
          count >= static_cast<int>(tokens->size())) {
        return std::nullopt;
      }
      (*tokens)[static_cast<std::size_t>(count++)] = {start, in};
      continue;
    }
    if (*in == '\0') {
      return count == 0 ? kEndOfInput : count;
    }
    if (*in != *format) {
      return count;
    }
    ++in;
    ++format;
  }
  return count;
}

// The numbers as strtof reads them (both round correctly); false when one
// is out of float's range, which sscanf reports its own way.
bool ConvertTokens(const Tokens& tokens, int count, ScannedFloats* values) {
  for (int i = 0; i < count; ++i) {
    const Token& token = tokens[static_cast<std::size_t>(i)];
    auto [end, error] = std::from_chars(token.begin, token.end, (*values)[static_cast<std::size_t>(i)]);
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
