/*
 * Accepts a text whole, in normalised form, or refuses it with a null result; it never shortens or
 * repairs one.
 */
#include "pdecore/EditTextRules.h"

#include <vector>

#include "pdecore/EditText.h"
#include "pdecore/TextValidation.h"

CFRef<CFStringRef> EditTextFollowingRules(const char* key, CFStringRef text) {
  if (text == nullptr) {
    return {};
  }
  CFRef<CFStringRef> normalized = stringConvertNormalize(text);
  CFStringRef candidate = normalized ? normalized.get() : text;
  CFIndex length = CFStringGetLength(candidate);
  // An empty text passes before any rule is asked, whatever the key.
  if (length == 0) {
    return CFRef<CFStringRef>::retain(candidate);
  }
  if (CFStringGetEastAsianWidth(candidate) > GetEditTextMaxLength(key)) {
    return {};
  }
  std::vector<UniChar> units(static_cast<size_t>(length));
  CFStringGetCharacters(candidate, CFRangeMake(0, length), units.data());
  CFRef<CFStringRef> filtered = CheckUniCharString(units.data(), length, key);
  // Any dropped character means refusal: for a numeric key "12a" filters to "12", which differs
  // from the candidate.
  if (!filtered || !CFEqual(filtered.get(), candidate)) {
    return {};
  }
  return CFRef<CFStringRef>::retain(candidate);
}
