// Conversions between strings and bytes in the encodings PPDs use. A byte
// sequence that is invalid or unmappable makes the conversion fail: a
// substituted character could reach a printer or a settings file unseen.
#include <cstring>
#include <memory>
#include <optional>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include "CFInternal.h"

namespace {

// Lets the unique_ptr close the converter on each return path, including the early ones after an
// error.
struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The ICU converter name of a table-driven encoding; null for UTF-8, ASCII
// and unknown encodings.
const char* ConverterName(CFStringEncoding encoding) {
  // Decode and Encode deal with UTF-8 and ASCII before asking for a name, so to them null means an
  // unsupported encoding.
  switch (encoding) {
    case kCFStringEncodingISOLatin1:
      return "ISO-8859-1";
    case kCFStringEncodingWindowsLatin1:
      return "windows-1252";
    case kCFStringEncodingMacRoman:
      return "macintosh";
    case kCFStringEncodingMacJapanese:
      return "Shift_JIS";
    default:
      return nullptr;
  }
}

// A converter that stops at the first invalid or unmappable character.
Converter OpenStrict(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(name, &status));
  if (U_FAILURE(status)) {
    return nullptr;
  }
  // ICU's default callbacks substitute a character and carry on; the stop callbacks turn the same
  // input into an error status. Both directions are set because DecodeTable and EncodeTable share
  // this function. ICU calls do nothing once status holds a failure, so one check at the end
  // covers both.
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

std::optional<icu::UnicodeString> DecodeUTF8(const char* bytes, int32_t length) {
  icu::UnicodeString text;
  // Decodes straight into the string's own storage. A UTF-8 byte yields at most one UTF-16 unit
  // (four bytes make a pair, two units), so length units are enough; the minimum of 1 covers empty
  // input.
  UChar* buffer = text.getBuffer(length > 0 ? length : 1);
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  // U_SENTINEL in place of a substitution character makes malformed input an error.
  u_strFromUTF8WithSub(buffer, text.getCapacity(), &written, bytes, length, U_SENTINEL, nullptr, &status);
  // The string is unusable until its buffer is released, so this comes before the failure check. A
  // completely filled buffer gives only a not-terminated warning, which U_SUCCESS accepts.
  text.releaseBuffer(U_SUCCESS(status) ? written : 0);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return text;
}

std::optional<icu::UnicodeString> DecodeASCII(const char* bytes, int32_t length) {
  icu::UnicodeString text;
  for (int32_t i = 0; i < length; ++i) {
    // Plain char may be signed: 0xE9 would then be negative and pass the test below.
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte > 0x7F) {
      return std::nullopt;
    }
    text.append(static_cast<UChar>(byte));
  }
  return text;
}

std::optional<icu::UnicodeString> DecodeTable(const char* name, const char* bytes, int32_t length) {
  Converter converter = OpenStrict(name);
  if (!converter) {
    return std::nullopt;
  }
  icu::UnicodeString text;
  // No single byte of these encodings makes more than one UTF-16 unit.
  UChar* buffer = text.getBuffer(length > 0 ? length : 1);
  UErrorCode status = U_ZERO_ERROR;
  // Converts the input as a whole, so a double-byte character cut off at the end is an error too,
  // not something held back for a later call.
  int32_t written = ucnv_toUChars(converter.get(), buffer, text.getCapacity(), bytes, length, &status);
  text.releaseBuffer(U_SUCCESS(status) ? written : 0);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  return text;
}

// windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D undefined; ICU maps
// them to the C1 controls, which no defined byte of it gives. Such a control
// in either direction means an undefined byte.
bool HasC1Control(const icu::UnicodeString& text) {
  for (int32_t i = 0; i < text.length(); ++i) {
    if (text.charAt(i) >= 0x80 && text.charAt(i) <= 0x9F) {
      return true;
    }
  }
  return false;
}

// The common entry for all byte input. It rules out negative and oversized lengths, so the helpers
// can work in int32_t; null bytes are allowed with a length of zero.
std::optional<icu::UnicodeString> Decode(const char* bytes, CFIndex length, CFStringEncoding encoding) {
  if (length < 0 || length > INT32_MAX || (bytes == nullptr && length > 0)) {
    return std::nullopt;
  }
  auto size = static_cast<int32_t>(length);
  if (encoding == kCFStringEncodingUTF8) {
    return DecodeUTF8(bytes, size);
  }
  if (encoding == kCFStringEncodingASCII) {
    return DecodeASCII(bytes, size);
  }
  const char* name = ConverterName(encoding);
  std::optional<icu::UnicodeString> text = name != nullptr ? DecodeTable(name, bytes, size) : std::nullopt;
  // Byte 0x80 becomes U+20AC and passes, while 0x81 becomes U+0081 and is refused. The check is
  // limited to this encoding because ISO Latin 1 does define 0x80 to 0x9F as those controls.
  if (text && encoding == kCFStringEncodingWindowsLatin1 && HasC1Control(*text)) {
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> EncodeUTF8(const icu::UnicodeString& text) {
  // Three bytes per unit is the worst case: a surrogate pair takes four bytes for its two units.
  // The excess is trimmed after conversion.
  std::string bytes(static_cast<size_t>(text.length()) * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  // With U_SENTINEL an unpaired surrogate fails instead of being replaced.
  u_strToUTF8WithSub(bytes.data(), static_cast<int32_t>(bytes.size()), &written, text.getBuffer(), text.length(),
                     U_SENTINEL, nullptr, &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(written));
  return bytes;
}

std::optional<std::string> EncodeASCII(const icu::UnicodeString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.length()));
  for (int32_t i = 0; i < text.length(); ++i) {
    UChar unit = text.charAt(i);
    // Surrogates are above 0x7F as well, so testing single units is enough.
    if (unit > 0x7F) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

std::optional<std::string> EncodeTable(const char* name, const icu::UnicodeString& text) {
  Converter converter = OpenStrict(name);
  if (!converter) {
    return std::nullopt;
  }
  // The ICU macro allows for ten extra characters: 5 units at 2 bytes each reserve (5 + 10) * 2 =
  // 30 bytes. The resize below cuts this to what was written.
  std::string bytes(
      static_cast<size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text.length(), ucnv_getMaxCharSize(converter.get()))), '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t written = ucnv_fromUChars(converter.get(), bytes.data(), static_cast<int32_t>(bytes.size()), text.getBuffer(),
                                    text.length(), &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  bytes.resize(static_cast<size_t>(written));
  return bytes;
}

std::optional<std::string> Encode(const icu::UnicodeString& text, CFStringEncoding encoding) {
  if (encoding == kCFStringEncodingUTF8) {
    return EncodeUTF8(text);
  }
  if (encoding == kCFStringEncodingASCII) {
    return EncodeASCII(text);
  }
  // Checked before converting, because ICU would turn U+0081 back into the undefined byte 0x81.
  if (encoding == kCFStringEncodingWindowsLatin1 && HasC1Control(text)) {
    return std::nullopt;
  }
  const char* name = ConverterName(encoding);
  return name != nullptr ? EncodeTable(name, text) : std::nullopt;
}

}  // namespace

// Reads up to the first NUL; text that may contain one needs CFStringCreateWithBytes.
CFStringRef CFStringCreateWithCString(const char* cString, CFStringEncoding encoding) {
  if (cString == nullptr) {
    return nullptr;
  }
  std::optional<icu::UnicodeString> text = Decode(cString, static_cast<CFIndex>(std::strlen(cString)), encoding);
  return text ? qx::cf::MakeString(std::move(*text)) : nullptr;
}

CFStringRef CFStringCreateWithBytes(const uint8_t* bytes, CFIndex length, CFStringEncoding encoding) {
  std::optional<icu::UnicodeString> text = Decode(reinterpret_cast<const char*>(bytes), length, encoding);
  return text ? qx::cf::MakeString(std::move(*text)) : nullptr;
}

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex bufferSize, CFStringEncoding encoding) {
  if (buffer == nullptr || bufferSize <= 0) {
    return false;
  }
  // Done before the remaining checks, so a failure from here on leaves an empty C string, not
  // stale contents.
  buffer[0] = '\0';
  if (qx::cf::As<CFString>(string, qx::cf::kStringTypeID) == nullptr) {
    return false;
  }
  std::optional<std::string> bytes = Encode(string->text(), encoding);
  // Equality fails as well, since the terminator needs a byte: 5 encoded bytes need a buffer of 6.
  // Text that does not fit is refused, not truncated.
  if (!bytes || static_cast<CFIndex>(bytes->size()) >= bufferSize) {
    return false;
  }
  std::memcpy(buffer, bytes->c_str(), bytes->size() + 1);
  return true;
}

// Counts no terminator, so a buffer for CFStringGetCString needs one byte more: 10 units in UTF-8
// give 30, hence a buffer of 31.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
  CFIndex perUnit;
  switch (encoding) {
    case kCFStringEncodingUTF8:
      perUnit = 3;
      break;
    case kCFStringEncodingMacJapanese:
      perUnit = 2;
      break;
    case kCFStringEncodingASCII:
    case kCFStringEncodingISOLatin1:
    case kCFStringEncodingWindowsLatin1:
    case kCFStringEncodingMacRoman:
      perUnit = 1;
      break;
    default:
      return kCFNotFound;
  }
  if (length < 0 || length > INT32_MAX) {
    return kCFNotFound;
  }
  return length * perUnit;
}

// A fixed answer that does not consult the locale.
CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingMacRoman; }
