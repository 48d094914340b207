#include "pdecore/TextValidation.h"

#include <algorithm>
#include <vector>

#include "EastAsianWidthTable.h"
#include "pdecore/EditText.h"

namespace {

bool IsSurrogate(UniChar unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
bool IsHighSurrogate(UniChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(UniChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool IsInEastAsianWideTable(UTF32Char codePoint) {
  const EastAsianWideRange* end = kEastAsianWideRanges + kEastAsianWideRangeCount;
  // The first range that does not end before codePoint.
  const EastAsianWideRange* range = std::lower_bound(
      kEastAsianWideRanges, end, codePoint, [](const EastAsianWideRange& r, UTF32Char cp) { return r.last < cp; });
  return range != end && range->first <= codePoint;
}

}  // namespace

CFRef<CFStringRef> stringConvertNormalize(CFStringRef text) {
  CFRef<CFMutableStringRef> normalized = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(text));
  if (!normalized) {
    return nullptr;
  }
  CFStringNormalize(normalized.get(), kCFStringNormalizationFormC);
  return CFRef<CFStringRef>::adopt(CFStringCreateCopy(normalized.get()));
}

int32_t EastAsianWidthOfCodePoint(UTF32Char codePoint) {
  // Latin-1 (its ambiguous letters and signs included) and the euro sign are
  // set half-width by the dialog's fonts, whatever the data file says.
  if (codePoint < 0x100 || codePoint == 0x20AC) {
    return 1;
  }
  return IsInEastAsianWideTable(codePoint) ? 2 : 1;
}

int32_t CFStringGetEastAsianWidth(CFStringRef text) {
  const icu::UnicodeString& units = CFStringGetUnicode(text);
  const int32_t length = units.length();
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    const UniChar unit = units.charAt(i);
    if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units.charAt(i + 1))) {
      width += EastAsianWidthOfCodePoint(units.char32At(i));
      ++i;
    } else {
      width += EastAsianWidthOfCodePoint(unit);
    }
  }
  return width;
}

UTF32Char UCFindComposedCharAtIndex(const UniChar* units, CFIndex count, CFIndex index, CFIndex* next) {
  if (units == nullptr || index < 0 || index >= count) {
    return 0;
  }
  if (next != nullptr) {
    *next = index + 1;
  }
  const UniChar unit = units[index];
  if (!IsSurrogate(unit)) {
    return unit;
  }
  const UniChar following = index + 1 < count ? units[index + 1] : 0;
  return ((unit & 0x3FFu) * 0x400u) + (following & 0x3FFu) + 0x10000u;
}

CFRef<CFStringRef> CheckUniCharString(const UniChar* units, CFIndex count, const char* key) {
  if (units == nullptr || count <= 0) {
    return nullptr;
  }
  std::vector<UniChar> kept;
  kept.reserve(static_cast<std::size_t>(count));
  for (CFIndex i = 0; i < count; ++i) {
    if (FilterEditTextInputKey(key, UCFindComposedCharAtIndex(units, count, i, nullptr))) {
      kept.push_back(units[i]);
    }
  }
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kept.data(), static_cast<CFIndex>(kept.size())));
}

bool FilterEditTextInputKey(const char* key, UTF32Char codePoint) {
  switch (GetEditTextType(key)) {
    case EditTextTypeAscii:
      return AsciiKeyFilter(codePoint);
    case EditTextTypeAlphaNumeric:
      return AlphaNumericKeyFilter(codePoint);
    case EditTextTypeNumeric:
      return NumericKeyFilter(codePoint);
    default:
      return WideCharKeyFilter(codePoint);
  }
}

bool NumericKeyFilter(UTF32Char codePoint) { return codePoint >= '0' && codePoint <= '9'; }

bool AlphaNumericKeyFilter(UTF32Char codePoint) {
  return NumericKeyFilter(codePoint) || (codePoint >= 'A' && codePoint <= 'Z') ||
         (codePoint >= 'a' && codePoint <= 'z');
}

bool AsciiKeyFilter(UTF32Char codePoint) {
  return codePoint >= 0x20 && codePoint <= 0x7E && codePoint != '"' && codePoint != '+';
}

bool WideCharKeyFilter(UTF32Char) { return true; }
