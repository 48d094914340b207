#include "pdecore/TextValidation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include <unicode/normalizer2.h>

#include "EastAsianWidthTable.h"
#include "pdecore/EditText.h"

namespace {

// The tests of the restricted input types, for one value (UTF32Char, the
// answer a bool) or for eight units at once (Units8, the answer a lane of
// all ones for each unit accepted): unsigned range tests joined by "&" and
// "|", which mean the same for both.
using Units8 = uint16_t __attribute__((vector_size(16)));

template <typename T>
constexpr auto IsDigitIn(T c) {
  return c - '0' <= 9u;
}
// Setting bit 5 makes the upper-case letters lower-case and changes nothing
// else into a lower-case letter.
template <typename T>
constexpr auto IsDigitOrLetterIn(T c) {
  return IsDigitIn(c) | ((c | 0x20u) - 'a' <= 25u);
}
// Printable ASCII except the quotation mark (it would end a quoted PJL
// value) and the plus sign (the keyed credential decoder cuts at it).
template <typename T>
constexpr auto IsAsciiEntryCharacterIn(T c) {
  return (c - 0x20u <= 0x5Eu) & (c != '"') & (c != '+');
}

constexpr bool IsDigit(UTF32Char c) { return IsDigitIn(c); }
constexpr bool IsDigitOrLetter(UTF32Char c) { return IsDigitOrLetterIn(c); }
constexpr bool IsAsciiEntryCharacter(UTF32Char c) { return IsAsciiEntryCharacterIn(c); }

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

// True when every unit is below U+0100; read four units at a time.
bool IsLatin1(const UniChar* units, int32_t length) {
  uint64_t all = 0;
  int32_t i = 0;
  for (; i + 4 <= length; i += 4) {
    uint64_t four;
    std::memcpy(&four, units + i, sizeof four);
    all |= four;
  }
  for (; i < length; ++i) {
    all |= units[i];
  }
  return (all & 0xFF00FF00FF00FF00u) == 0;
}

// The value of the unit at index (inside the units): a surrogate unit is
// formed with the unit after it, or with 0 in the last place.
UTF32Char ComposedCharAt(const UniChar* units, CFIndex count, CFIndex index) {
  const UniChar unit = units[index];
  if (!IsSurrogate(unit)) {
    return unit;
  }
  const UniChar following = index + 1 < count ? units[index + 1] : 0;
  return ((unit & 0x3FFu) * 0x400u) + (following & 0x3FFu) + 0x10000u;
}

// The ASCII characters a restricted input type accepts, one flag each.
using AsciiSet = std::array<bool, 0x80>;

template <bool (*accepts)(UTF32Char)>
constexpr AsciiSet MakeAsciiSet() {
  AsciiSet set{};
  for (UTF32Char c = 0; c < set.size(); ++c) set[c] = accepts(c);
  return set;
}

// Copies the units that a restricted type (one that accepts only ASCII)
// accepts into kept, which has room for count units; answers how many. A
// unit's own value decides: every surrogate forms a value of 0x10000 or
// more, which no restricted type accepts, as the unit itself is not ASCII.
template <bool (*accepts)(UTF32Char)>
CFIndex KeepAccepted(const UniChar* units, CFIndex count, UniChar* kept) {
  static constexpr AsciiSet kAccepted = MakeAsciiSet<accepts>();
  CFIndex keptCount = 0;
  for (CFIndex i = 0; i < count; ++i) {
    const UniChar unit = units[i];
    // Written always, counted when accepted: no branch on the answer.
    kept[keptCount] = unit;
    keptCount += unit < kAccepted.size() && kAccepted[unit] ? 1 : 0;
  }
  return keptCount;
}

// Whether a restricted type accepts each of the count units (see
// KeepAccepted): eight units a step, then one by one. Test is one of the
// templates above, for Units8.
template <auto test, bool (*accepts)(UTF32Char)>
bool AllAccepted(const UniChar* units, CFIndex count) {
  Units8 accepted = ~Units8{};
  CFIndex i = 0;
  for (; i + 8 <= count; i += 8) {
    Units8 eight;
    std::memcpy(&eight, units + i, sizeof eight);
    accepted &= test(eight);
  }
  uint64_t halves[2];
  std::memcpy(halves, &accepted, sizeof halves);
  bool all = (halves[0] & halves[1]) == ~uint64_t{0};
  for (; i < count; ++i) {
    all &= accepts(units[i]);
  }
  return all;
}

}  // namespace

CFRef<CFStringRef> stringConvertNormalize(CFStringRef text) {
  // Most texts are in form C already (every keystroke of an entry comes
  // here): then a copy is the result. Latin-1 text always is (no character
  // below U+0300 decomposes or combines in form C).
  const icu::UnicodeString& units = CFStringGetUnicode(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (text != nullptr && U_SUCCESS(status) &&
      (IsLatin1(units.getBuffer(), units.length()) || nfc->quickCheck(units, status) == UNORM_YES) &&
      U_SUCCESS(status)) {
    return CFRef<CFStringRef>::adopt(CFStringCreateCopy(text));
  }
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
  const icu::UnicodeString& string = CFStringGetUnicode(text);
  const UniChar* units = string.getBuffer();
  const int32_t length = string.length();
  // Text of Latin-1 alone, the common case, counts one per unit.
  if (IsLatin1(units, length)) {
    return length;
  }
  int32_t width = 0;
  for (int32_t i = 0; i < length; ++i) {
    const UniChar unit = units[i];
    if (unit < 0x100) {
      ++width;
    } else if (IsHighSurrogate(unit) && i + 1 < length && IsLowSurrogate(units[i + 1])) {
      width += EastAsianWidthOfCodePoint(U16_GET_SUPPLEMENTARY(unit, units[i + 1]));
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
  return ComposedCharAt(units, count, index);
}

CFRef<CFStringRef> CheckUniCharString(const UniChar* units, CFIndex count, const char* key) {
  if (units == nullptr || count <= 0) {
    return nullptr;
  }
  // Entries are short; a longer text takes a buffer of its own.
  std::array<UniChar, 256> shortBuffer;
  std::vector<UniChar> longBuffer;
  UniChar* kept = shortBuffer.data();
  if (count > static_cast<CFIndex>(shortBuffer.size())) {
    longBuffer.resize(static_cast<std::size_t>(count));
    kept = longBuffer.data();
  }
  // The entry's type is the same for every unit: its test is chosen once.
  CFIndex keptCount = 0;
  switch (GetEditTextType(key)) {
    case EditTextTypeAscii:
      keptCount = KeepAccepted<IsAsciiEntryCharacter>(units, count, kept);
      break;
    case EditTextTypeAlphaNumeric:
      keptCount = KeepAccepted<IsDigitOrLetter>(units, count, kept);
      break;
    case EditTextTypeNumeric:
      keptCount = KeepAccepted<IsDigit>(units, count, kept);
      break;
    default:
      // The unrestricted type keeps every unit.
      return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(units, count));
  }
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(kept, keptCount));
}

bool CheckUniCharsAccepted(const UniChar* units, CFIndex count, const char* key) {
  if (units == nullptr || count <= 0) {
    return true;
  }
  switch (GetEditTextType(key)) {
    case EditTextTypeAscii:
      return AllAccepted<IsAsciiEntryCharacterIn<Units8>, IsAsciiEntryCharacter>(units, count);
    case EditTextTypeAlphaNumeric:
      return AllAccepted<IsDigitOrLetterIn<Units8>, IsDigitOrLetter>(units, count);
    case EditTextTypeNumeric:
      return AllAccepted<IsDigitIn<Units8>, IsDigit>(units, count);
    default:
      return true;
  }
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

bool NumericKeyFilter(UTF32Char codePoint) { return IsDigit(codePoint); }

bool AlphaNumericKeyFilter(UTF32Char codePoint) { return IsDigitOrLetter(codePoint); }

bool AsciiKeyFilter(UTF32Char codePoint) { return IsAsciiEntryCharacter(codePoint); }

bool WideCharKeyFilter(UTF32Char) { return true; }
