// printf-style formatting of strings, with %@ for values and objects.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "CFInternal.h"

namespace {

// What a null %@, %s or %S argument shows.
constexpr const char* kNull = "(null)";

// One conversion specification, as parsed from the format.
struct Spec {
  std::string flags;
  // Not negative once parse is done with an ordinary '*' value: a minus sign there becomes a '-'
  // flag.
  std::optional<int> width;
  // Unset and 0 differ: "%f" leaves it unset, while "%.f" sets it to 0.
  std::optional<int> precision;
  std::string length;  // "", "hh", "h", "l", "ll", "j", "z", "t", "L", "q"
  char conversion = 0;

  bool leftAligned() const { return flags.find('-') != std::string::npos; }

  // The spec for snprintf, with * already resolved.
  std::string narrow(std::string_view lengthOverride) const {
    // Rebuilds the spec from its parsed parts, so no '*' is left to ask snprintf for a further
    // argument: "%*.2f" with the width argument -8 becomes "%-8.2f".
    std::string text = "%" + flags;
    if (width) {
      text += std::to_string(*width);
    }
    if (precision) {
      text += "." + std::to_string(*precision);
    }
    text += lengthOverride;
    text += conversion;
    return text;
  }
};

// Formats in two passes: the first only measures, the second writes into a buffer with one extra
// byte for the closing NUL, which is then cut off. T must be the type that spec names. A failed
// measurement gives empty text, not an error.
template <class T>
std::string PrintOne(const std::string& spec, T value) {
  int size = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (size < 0) {
    return {};
  }
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), spec.c_str(), value);
  text.resize(static_cast<size_t>(size));
  return text;
}

// Walks the format once, left to right, taking arguments as it meets their conversions. The
// argument list cannot be rewound, so one object serves a single run.
class Formatter {
 public:
  // Works on its own copy of the list, so the caller's stays where it was and still needs its own
  // va_end.
  explicit Formatter(va_list arguments) { va_copy(arguments_, arguments); }
  ~Formatter() { va_end(arguments_); }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  // The formatted text, or nothing when an argument cannot be shown.
  std::optional<icu::UnicodeString> run(const icu::UnicodeString& format) {
    int32_t at = 0;
    while (at < format.length()) {
      UChar unit = format.charAt(at);
      if (unit != u'%') {
        out_.append(unit);
        ++at;
        continue;
      }
      int32_t end = at + 1;
      Spec spec;
      // On failure end stands past what was read, so "%5y" is copied whole. Arguments already
      // taken by a '*' stay taken.
      if (!parse(format, end, spec)) {
        out_.append(format, at, end - at);  // unknown or cut-off conversion: kept as written
        at = end;
        continue;
      }
      if (!convert(spec)) {
        return std::nullopt;
      }
      at = end;
    }
    return out_;
  }

 private:
  // Reads the specification after '%' from position `at` up to and
  // including its conversion character; false when it is not one we know.
  bool parse(const icu::UnicodeString& format, int32_t& at, Spec& spec) {
    auto peek = [&]() -> UChar { return at < format.length() ? format.charAt(at) : 0; };
    // A leading 0 is consumed here as a flag, so "%08d" gives the flag '0' and the width 8.
    for (UChar c = peek(); c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0' || c == u'\''; c = peek()) {
      spec.flags += static_cast<char>(c);
      ++at;
    }
    spec.width = number(format, at);
    // As in C, a negative '*' width means left alignment in a field of the absolute width.
    if (spec.width && *spec.width < 0) {
      spec.flags += '-';
      spec.width = -*spec.width;
    }
    if (peek() == u'.') {
      ++at;
      spec.precision = number(format, at).value_or(0);
      // A negative '*' precision counts as none given, also as in C.
      if (*spec.precision < 0) {
        spec.precision.reset();
      }
    }
    // The doubled letters must be tried before the single ones: otherwise "%lld" would match "l"
    // and leave the second 'l' as an unknown conversion.
    for (std::u16string_view length : {u"hh", u"ll", u"h", u"l", u"j", u"z", u"t", u"L", u"q"}) {
      auto size = static_cast<int32_t>(length.size());
      if (format.compare(at, size, length.data(), 0, size) == 0) {
        spec.length.assign(length.begin(), length.end());
        at += size;
        break;
      }
    }
    UChar conversion = peek();
    // Tested before the cast to char, which could turn a wide unit into a known letter: U+0164
    // would be cut to 0x64, 'd'. The position is not advanced, so run handles the unit next as
    // ordinary text.
    if (conversion == 0 || conversion > 0x7F) {
      return false;
    }
    ++at;
    spec.conversion = static_cast<char>(conversion);
    // 'n' is not in the list, so "%n" is kept as text and takes no argument.
    return std::string_view("diouxXcCsSpfFeEgGaA@%").find(spec.conversion) != std::string_view::npos;
  }

  // Digits, or '*' taking an int argument; nothing when neither is there.
  std::optional<int> number(const icu::UnicodeString& format, int32_t& at) {
    if (at < format.length() && format.charAt(at) == u'*') {
      ++at;
      return va_arg(arguments_, int);
    }
    std::optional<int> value;
    constexpr int kLargest = 1 << 20;  // more than any sensible field width
    while (at < format.length() && format.charAt(at) >= u'0' && format.charAt(at) <= u'9') {
      // Capping after every digit keeps the multiplication within int, however many digits follow.
      value = std::min(value.value_or(0) * 10 + (format.charAt(at) - u'0'), kLargest);
      ++at;
    }
    return value;
  }

  // Every conversion except '%' takes exactly one argument, of the type its letter and length
  // promise. A wrong type here would also upset the arguments after it.
  bool convert(const Spec& spec) {
    switch (spec.conversion) {
      case '%': out_.append(u'%'); return true;
      case '@': return appendObject(spec, va_arg(arguments_, const CFObject*));
      case 's': return appendCString(spec, va_arg(arguments_, const char*));
      case 'S': return appendUnits(spec, va_arg(arguments_, const UniChar*));
      case 'C': out_.append(static_cast<UChar>(va_arg(arguments_, int))); return true;
      case 'c': return appendBytes(PrintOne(spec.narrow(""), va_arg(arguments_, int)));
      case 'p': return appendBytes(PrintOne(spec.narrow(""), va_arg(arguments_, void*)));
      case 'd': case 'i': return appendBytes(signedInteger(spec));
      case 'o': case 'u': case 'x': case 'X': return appendBytes(unsignedInteger(spec));
      default: return appendBytes(real(spec));
    }
  }

  // The length chooses the type read and the length given to snprintf, and the two must agree. "q"
  // is passed on as "ll".
  std::string signedInteger(const Spec& spec) {
    const std::string& length = spec.length;
    if (length == "l") return PrintOne(spec.narrow("l"), va_arg(arguments_, long));
    if (length == "ll" || length == "q") return PrintOne(spec.narrow("ll"), va_arg(arguments_, long long));
    if (length == "j") return PrintOne(spec.narrow("j"), va_arg(arguments_, intmax_t));
    if (length == "z") return PrintOne(spec.narrow("z"), va_arg(arguments_, ptrdiff_t));
    // "hh" and "h" stay in the spec so that snprintf narrows the value: 300 under "%hhd" prints
    // 44. "L" is dropped.
    if (length == "t") return PrintOne(spec.narrow("t"), va_arg(arguments_, ptrdiff_t));
    // hh, h and none all arrive promoted to int.
    return PrintOne(spec.narrow(spec.length == "L" ? "" : spec.length), va_arg(arguments_, int));
  }

  std::string unsignedInteger(const Spec& spec) {
    const std::string& length = spec.length;
    if (length == "l") return PrintOne(spec.narrow("l"), va_arg(arguments_, unsigned long));
    if (length == "ll" || length == "q") return PrintOne(spec.narrow("ll"), va_arg(arguments_, unsigned long long));
    if (length == "j") return PrintOne(spec.narrow("j"), va_arg(arguments_, uintmax_t));
    if (length == "z") return PrintOne(spec.narrow("z"), va_arg(arguments_, size_t));
    if (length == "t") return PrintOne(spec.narrow("t"), va_arg(arguments_, size_t));
    return PrintOne(spec.narrow(spec.length == "L" ? "" : spec.length), va_arg(arguments_, unsigned int));
  }

  std::string real(const Spec& spec) {
    if (spec.length == "L") {
      return PrintOne(spec.narrow("L"), va_arg(arguments_, long double));
    }
    // A float arrives promoted to double, and any length other than "L" is dropped.
    return PrintOne(spec.narrow(""), va_arg(arguments_, double));
  }

  // printf already applied width and precision to these bytes.
  bool appendBytes(const std::string& bytes) {
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(bytes));
    if (!text) {
      return false;
    }
    out_.append(text->text());
    return true;
  }

  bool appendCString(const Spec& spec, const char* bytes) {
    return appendBytes(PrintOne(spec.narrow(""), bytes != nullptr ? bytes : kNull));
  }

  bool appendUnits(const Spec& spec, const UniChar* units) {
    if (units == nullptr) {
      pad(spec, icu::UnicodeString(kNull));
      return true;
    }
    // Reads up to the closing NUL even when a precision is given; the cut comes afterwards.
    icu::UnicodeString text(units);
    if (spec.precision && *spec.precision < text.length()) {
      text.truncate(*spec.precision);
    }
    pad(spec, text);
    return true;
  }

  // Shows the object's own description, padded to the width; precision is not applied.
  bool appendObject(const Spec& spec, const CFObject* object) {
    if (object == nullptr) {
      pad(spec, icu::UnicodeString(kNull));
      return true;
    }
    CFRef<CFStringRef> description = object->description();
    pad(spec, CFStringGetUnicode(description.get()));
    return true;
  }

  // Appends text padded with blanks to the spec's width.
  void pad(const Spec& spec, const icu::UnicodeString& text) {
    // Counts UTF-16 units. padTrailing takes a total length, hence the sum: with 4 units in out_,
    // width 5 and text "ab", fill is 3 and out_ grows to 7 before the text is added.
    int32_t fill = spec.width ? *spec.width - text.length() : 0;
    if (fill > 0 && !spec.leftAligned()) {
      out_.padTrailing(out_.length() + fill, u' ');
    }
    out_.append(text);
    if (fill > 0 && spec.leftAligned()) {
      out_.padTrailing(out_.length() + fill, u' ');
    }
  }

  va_list arguments_;
  icu::UnicodeString out_;
};

}  // namespace

// The caller owns the result. Null when format is not a string or an argument cannot be shown; no
// partial text is returned.
CFStringRef CFStringCreateWithFormatAndArguments(CFStringRef format, va_list arguments) {
  if (qx::cf::As<CFString>(format, qx::cf::kStringTypeID) == nullptr) {
    return nullptr;
  }
  Formatter formatter(arguments);
  std::optional<icu::UnicodeString> text = formatter.run(format->text());
  return text ? qx::cf::MakeString(std::move(*text)) : nullptr;
}

CFStringRef CFStringCreateWithFormat(CFStringRef format, ...) {
  va_list arguments;
  va_start(arguments, format);
  CFStringRef string = CFStringCreateWithFormatAndArguments(format, arguments);
  va_end(arguments);
  return string;
}
