// The text rules over arbitrary UTF-16. The first byte chooses the entry (the
// panels' user name and key, and one entry of each other input type), the
// rest are the units, two bytes each (low byte first).
// What must hold: the width lies between 1 and 2 per unit (0 only for the
// empty text), the code point at an index is the unit itself or, for a
// surrogate, 0x10000 or more, and the filter keeps a subsequence of the
// units, each accepted by the entry's type (every unit for the unrestricted
// one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "JobAccountEditRows.h"
#include "SecurityEditRows.h"
#include "pdecore/EditText.h"
#include "pdecore/TextValidation.h"

namespace {

constexpr char kAlphaNumericKey[] = "fuzz.alphaNumeric";
constexpr char kWideKey[] = "fuzz.wide";
constexpr const char* kKeys[] = {kWideKey, kJobAccountUserNameEditRow.ppdKey, kAlphaNumericKey,
                                 kSecurityKeyEditRow.ppdKey};

void Check(bool holds) {
  if (!holds) std::abort();
}

bool IsSurrogate(UniChar unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace

const EditInfo myEditInfTable[] = {
    {kWideKey, EditTextTypeWideChar, 63, false, false},
    kJobAccountUserNameEditRow,
    {kAlphaNumericKey, EditTextTypeAlphaNumeric, 63, false, false},
    kSecurityKeyEditRow,
    {nullptr, EditTextTypeWideChar, 0, false, false},
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* key = kKeys[data[0] % 4];
  // Exactly as many units as the input gives, on the heap, so a read past
  // them is seen.
  std::vector<UniChar> units((size - 1) / 2);
  for (size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<UniChar>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
  }
  const auto count = static_cast<CFIndex>(units.size());
  CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(units.data(), count));

  const int32_t width = CFStringGetEastAsianWidth(text.get());
  Check(count == 0 ? width == 0 : width >= (count + 1) / 2 && width <= 2 * count);

  for (CFIndex i = 0; i < count; ++i) {
    CFIndex next = -1;
    const UTF32Char value = UCFindComposedCharAtIndex(units.data(), count, i, &next);
    Check(next == i + 1);
    Check(IsSurrogate(units[i]) ? value >= 0x10000 : value == units[i]);
  }
  Check(UCFindComposedCharAtIndex(units.data(), count, count, nullptr) == 0);

  CFRef<CFStringRef> kept = CheckUniCharString(units.data(), count, key);
  Check(count == 0 ? !kept : static_cast<bool>(kept));
  const icu::UnicodeString& keptUnits = CFStringGetUnicode(kept.get());
  CFIndex from = 0;
  for (int32_t k = 0; k < keptUnits.length(); ++k) {
    const UniChar unit = keptUnits.charAt(k);
    while (from < count && units[from] != unit) ++from;
    Check(from < count);
    ++from;
    Check(key == kWideKey || (!IsSurrogate(unit) && FilterEditTextInputKey(key, unit)));
  }
  if (key == kWideKey) Check(keptUnits.length() == count);
  // The quick answer of the keystroke: every unit kept, or not.
  Check(CheckUniCharsAccepted(units.data(), count, key) == (keptUnits.length() == count));

  CFRef<CFStringRef> normalized = stringConvertNormalize(text.get());
  Check(static_cast<bool>(normalized));
  const int32_t normalizedWidth = CFStringGetEastAsianWidth(normalized.get());
  Check(normalizedWidth >= 0 && normalizedWidth <= 2 * CFStringGetLength(normalized.get()));
  return 0;
}
