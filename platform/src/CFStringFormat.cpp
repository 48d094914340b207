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

// One conversion, as parsed from the format.
struct Conversion {
  std::string flags;
  // Absent differs from zero, above all for precision: "%f" prints six decimals and "%.0f" none.
  std::optional<int> width;
  std::optional<int> precision;
  std::string length;  // "", "hh", "h", "l", "ll", "j", "z", "t", "L", "q"
  char conversion = 0;

  // The '-' may come from the format or from a negative * width, which parse turns into this flag.
  bool leftAligned() const { return flags.find('-') != std::string::npos; }

  // The conversion for snprintf, with * already resolved.
  std::string narrow(std::string_view lengthOverride) const {
    // Rebuilds the conversion from its parts: "%-*ld" given 8 becomes "%-8ld". The length comes
    // from the caller because it must match the type that was actually read from the arguments.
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

// The type of value must be the one conv names, since snprintf cannot check it.
template <class T>
std::string PrintOne(const std::string& conv, T value) {
  // The first call only measures. The second needs one more byte for the terminator, which the
  // resize then drops. A negative size is an error and gives empty text.
  int size = std::snprintf(nullptr, 0, conv.c_str(), value);
  if (size < 0) {
    return {};
  }
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), conv.c_str(), value);
  text.resize(static_cast<size_t>(size));
  return text;
}

// Walks a format once, taking arguments in order as conversions need them and collecting the text
// in out_. Each read must use the type the caller passed, or the reads after it go wrong. Copying
// is disabled because each va_copy needs exactly one va_end.
class Formatter {
 public:
  // Works on a copy, so the caller's list is not advanced and the caller still ends it.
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
      Conversion conv;
      // parse moves end past what it read even when it fails. For "%1$@" it stops after '$', so
      // "%1$" is copied, then "@" as ordinary text, and no argument is taken. A lone '%' at the
      // end is copied the same way.
      if (!parse(format, end, conv)) {
        out_.append(format, at, end - at);  // unknown or cut-off conversion: kept as written
        at = end;
        continue;
      }
      // One argument that cannot be shown discards the whole result, including the text already
      // collected.
      if (!convert(conv)) {
        return std::nullopt;
      }
      at = end;
    }
    return out_;
  }

 private:
  // Reads the conversion after '%' from position `at` up to and
  // including its conversion character; false when it is not one we know.
  bool parse(const icu::UnicodeString& format, int32_t& at, Conversion& conv) {
    // Gives 0 at the end of the format, which matches no test below and so ends the parse without
    // separate bounds checks.
    auto peek = [&]() -> UChar { return at < format.length() ? format.charAt(at) : 0; };
    for (UChar c = peek(); c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0' || c == u'\''; c = peek()) {
      conv.flags += static_cast<char>(c);
      ++at;
    }
    conv.width = number(format, at);
    // As in C, a negative * width means left alignment: -6 becomes the flag '-' and width 6.
    if (conv.width && *conv.width < 0) {
      conv.flags += '-';
      conv.width = -*conv.width;
    }
    if (peek() == u'.') {
      ++at;
      // A '.' without digits means precision 0, while a negative * precision counts as none given.
      conv.precision = number(format, at).value_or(0);
      if (*conv.precision < 0) {
        conv.precision.reset();
      }
    }
    // The two-letter lengths come first; otherwise "ll" would match as "l" and leave the second l
    // to be read as the conversion.
    for (std::u16string_view length : {u"hh", u"ll", u"h", u"l", u"j", u"z", u"t", u"L", u"q"}) {
      auto size = static_cast<int32_t>(length.size());
      if (format.compare(at, size, length.data(), 0, size) == 0) {
        conv.length.assign(length.begin(), length.end());
        at += size;
        break;
      }
    }
    UChar conversion = peek();
    // Returns without stepping over the character, so run handles it next as ordinary text.
    if (conversion == 0 || conversion > 0x7F) {
      return false;
    }
    ++at;
    conv.conversion = static_cast<char>(conversion);
    // 'n' is not in the list, so "%n" is copied as text and takes no pointer from the arguments.
    return std::string_view("diouxXcCsSpfFeEgGaA@%").find(conv.conversion) != std::string_view::npos;
  }

  // Digits, or '*' taking an int argument; nothing when neither is there.
  std::optional<int> number(const icu::UnicodeString& format, int32_t& at) {
    if (at < format.length() && format.charAt(at) == u'*') {
      ++at;
      // Taken while parsing, so a * width is read before a * precision, and both before the value,
      // as printf orders them.
      return va_arg(arguments_, int);
    }
    std::optional<int> value;
    constexpr int kLargest = 1 << 20;  // more than any sensible field width
    while (at < format.length() && format.charAt(at) >= u'0' && format.charAt(at) <= u'9') {
      // Clamping at every digit keeps the multiplication in range: the most it can reach is
      // 1048576 * 10 + 9.
      value = std::min(value.value_or(0) * 10 + (format.charAt(at) - u'0'), kLargest);
      ++at;
    }
    return value;
  }

  bool convert(const Conversion& conv) {
    switch (conv.conversion) {
      case '%':
        out_.append(u'%');
        return true;
      case '@':
        return appendObject(conv, va_arg(arguments_, const CFObject*));
      case 's':
        return appendCString(conv, va_arg(arguments_, const char*));
      case 'S':
        return appendUnits(conv, va_arg(arguments_, const UniChar*));
      // The unit arrives promoted to int and is appended directly; width and flags have no effect
      // here.
      case 'C':
        out_.append(static_cast<UChar>(va_arg(arguments_, int)));
        return true;
      case 'c':
        return appendBytes(PrintOne(conv.narrow(""), va_arg(arguments_, int)));
      case 'p':
        return appendBytes(PrintOne(conv.narrow(""), va_arg(arguments_, void*)));
      case 'd':
      case 'i':
        return appendBytes(signedInteger(conv));
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        return appendBytes(unsignedInteger(conv));
      // parse lets through no other characters, so only the floating-point conversions arrive
      // here.
      default:
        return appendBytes(real(conv));
    }
  }

  // The type read and the length given to snprintf must change together. 'q' is read as long long
  // and printed with "ll".
  std::string signedInteger(const Conversion& conv) {
    const std::string& length = conv.length;
    if (length == "l") return PrintOne(conv.narrow("l"), va_arg(arguments_, long));
    if (length == "ll" || length == "q") return PrintOne(conv.narrow("ll"), va_arg(arguments_, long long));
    if (length == "j") return PrintOne(conv.narrow("j"), va_arg(arguments_, intmax_t));
    if (length == "z") return PrintOne(conv.narrow("z"), va_arg(arguments_, ptrdiff_t));
    if (length == "t") return PrintOne(conv.narrow("t"), va_arg(arguments_, ptrdiff_t));
    // hh, h and none all arrive promoted to int.
    return PrintOne(conv.narrow(conv.length == "L" ? "" : conv.length), va_arg(arguments_, int));
  }

  std::string unsignedInteger(const Conversion& conv) {
    const std::string& length = conv.length;
    if (length == "l") return PrintOne(conv.narrow("l"), va_arg(arguments_, unsigned long));
    if (length == "ll" || length == "q") return PrintOne(conv.narrow("ll"), va_arg(arguments_, unsigned long long));
    if (length == "j") return PrintOne(conv.narrow("j"), va_arg(arguments_, uintmax_t));
    if (length == "z") return PrintOne(conv.narrow("z"), va_arg(arguments_, size_t));
    if (length == "t") return PrintOne(conv.narrow("t"), va_arg(arguments_, size_t));
    return PrintOne(conv.narrow(conv.length == "L" ? "" : conv.length), va_arg(arguments_, unsigned int));
  }

  std::string real(const Conversion& conv) {
    if (conv.length == "L") {
      return PrintOne(conv.narrow("L"), va_arg(arguments_, long double));
    }
    // A float argument is promoted to double, so any length other than L is dropped.
    return PrintOne(conv.narrow(""), va_arg(arguments_, double));
  }

  // printf already applied width and precision to these bytes.
  bool appendBytes(const std::string& bytes) {
    // The bytes must be valid UTF-8, or no string is made and the whole format fails. That applies
    // to %s arguments and to a %c above 0x7F.
    CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(bytes));
    if (!text) {
      return false;
    }
    out_.append(text->text());
    return true;
  }

  // snprintf counts width and precision in bytes here, while pad and appendUnits count UTF-16
  // units.
  bool appendCString(const Conversion& conv, const char* bytes) {
    return appendBytes(PrintOne(conv.narrow(""), bytes != nullptr ? bytes : kNull));
  }

  bool appendUnits(const Conversion& conv, const UniChar* units) {
    if (units == nullptr) {
      pad(conv, icu::UnicodeString(kNull));
      return true;
    }
    // Reads up to a zero unit, so the argument must be terminated even when a precision is given.
    icu::UnicodeString text(units);
    if (conv.precision && *conv.precision < text.length()) {
      text.truncate(*conv.precision);
    }
    pad(conv, text);
    return true;
  }

  bool appendObject(const Conversion& conv, const CFObject* object) {
    if (object == nullptr) {
      pad(conv, icu::UnicodeString(kNull));
      return true;
    }
    // Held in a local because the text passed to pad is a reference into this string. Precision is
    // not applied to objects.
    CFRef<CFStringRef> description = object->description();
    pad(conv, CFStringGetUnicode(description.get()));
    return true;
  }

  // Appends text padded with blanks to the conv's width.
  void pad(const Conversion& conv, const icu::UnicodeString& text) {
    // Text longer than the width gives a negative fill and is appended whole.
    int32_t fill = conv.width ? *conv.width - text.length() : 0;
    if (fill > 0 && !conv.leftAligned()) {
      // Right-aligns by extending out_ before the text goes in. With 3 units in out_ and "abc" at
      // width 5, fill is 2: out_ grows to 5, then to 8.
      out_.padTrailing(out_.length() + fill, u' ');
    }
    out_.append(text);
    if (fill > 0 && conv.leftAligned()) {
      out_.padTrailing(out_.length() + fill, u' ');
    }
  }

  va_list arguments_;
  // Not cleared by run, so each Formatter serves one format.
  icu::UnicodeString out_;
};

}  // namespace

// Gives null for a format that is not a string and for an argument that cannot be shown. The
// caller's list stays usable, since Formatter copies it.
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
  // Kept in a local so that va_end runs before the return.
  CFStringRef string = CFStringCreateWithFormatAndArguments(format, arguments);
  va_end(arguments);
  return string;
}
