// Strings: construction, access, mutation, comparison.
#include <map>
#include <memory>
#include <mutex>

#include <unicode/normalizer2.h>

#include "CFInternal.h"

using qx::cf::kStringTypeID;

// The text is taken by value and moved in, so a caller passing a temporary pays for no copy of the
// characters. Lengths and indexes throughout count UTF-16 units.
CFString::CFString(icu::UnicodeString text, bool isMutable) : text_(std::move(text)), mutable_(isMutable) {}

CFString::CFString(icu::UnicodeString text, ConstantTag)
    : CFObject(Immortal{}), text_(std::move(text)), mutable_(false) {}

CFTypeID CFString::typeID() const { return kStringTypeID; }

// The cast is unchecked, so the caller must already know that other is a CFString. Mutability
// plays no part: a mutable and an immutable string with the same units are equal.
bool CFString::isEqual(const CFObject& other) const { return text_ == static_cast<const CFString&>(other).text_; }

// Depends on the text alone, as isEqual does, so equal strings hash alike. Changing a mutable
// string changes its hash.
CFHashCode CFString::hash() const { return static_cast<CFHashCode>(text_.hashCode()); }

// Hands back this same object with a reference added, not a copy.
CFRef<CFStringRef> CFString::description() const { return CFRef<CFStringRef>::retain(this); }

CFStringRef qx::cf::MakeString(icu::UnicodeString text) { return new CFString(std::move(text), false); }

namespace {

const CFString* AsString(CFTypeRef object) { return qx::cf::As<CFString>(object, kStringTypeID); }

// Every mutator below gets its target through here and returns without a change when the result is
// null.
icu::UnicodeString* Writable(CFMutableStringRef string) {
  return AsString(string) != nullptr ? string->mutableText() : nullptr;
}

// The range when it lies within a text of the given length.
bool RangeFits(CFRange range, int32_t length) {
  // The length is compared with what remains after location, because adding the two could
  // overflow. For a text of 5, {3, 2} fits, {3, 3} does not, and the empty range {5, 0} does. A
  // range that passes also fits the int32_t casts made by the callers.
  return range.location >= 0 && range.length >= 0 && range.location <= length &&
         range.length <= length - range.location;
}

}  // namespace

// Equal literals give the same pointer. The literal must not be null and should be valid UTF-8,
// since fromUTF8 substitutes U+FFFD for malformed bytes instead of failing.
CFStringRef CFStringMakeConstant(const char* literal) {
  struct Interned {
    std::mutex mutex;
    std::map<std::string, const CFString*, std::less<>> strings;
  };
  // Never destroyed: constants outlive every static destructor.
  static auto* interned = new Interned();
  // Held over both lookup and insertion, so two threads asking for the same new literal cannot
  // each create one.
  std::lock_guard lock(interned->mutex);
  auto found = interned->strings.find(std::string_view(literal));
  if (found != interned->strings.end()) {
    return found->second;
  }
  auto* string = new CFString(icu::UnicodeString::fromUTF8(literal), CFString::ConstantTag{});
  interned->strings.emplace(literal, string);
  return string;
}

CFTypeID CFStringGetTypeID() { return kStringTypeID; }

CFStringRef CFStringCreateWithCharacters(const UniChar* characters, CFIndex count) {
  // ICU lengths are int32_t, so a larger count is refused before the cast. A null pointer is
  // accepted with a count of zero and gives an empty string.
  if (count < 0 || count > INT32_MAX || (characters == nullptr && count > 0)) {
    return nullptr;
  }
  return qx::cf::MakeString(icu::UnicodeString(characters, static_cast<int32_t>(count)));
}

CFStringRef CFStringCreateCopy(CFStringRef string) {
  if (AsString(string) == nullptr) {
    return nullptr;
  }
  // An immutable string can be shared, so its copy is the same object with one more reference. A
  // mutable one needs a snapshot that later edits do not reach.
  if (!string->isMutable()) {
    CFRetain(string);
    return string;
  }
  return qx::cf::MakeString(string->text());
}

// A range that does not fit gives null; it is not clipped. The cut is by unit, so it can separate
// the halves of a surrogate pair.
CFStringRef CFStringCreateWithSubstring(CFStringRef string, CFRange range) {
  if (AsString(string) == nullptr || !RangeFits(range, string->text().length())) {
    return nullptr;
  }
  return qx::cf::MakeString(
      icu::UnicodeString(string->text(), static_cast<int32_t>(range.location), static_cast<int32_t>(range.length)));
}

CFMutableStringRef CFStringCreateMutable() { return new CFString(icu::UnicodeString(), true); }

// Makes a new object even from an immutable source, unlike CFStringCreateCopy, because the caller
// is going to edit it.
CFMutableStringRef CFStringCreateMutableCopy(CFStringRef string) {
  if (AsString(string) == nullptr) {
    return nullptr;
  }
  return new CFString(string->text(), true);
}

// Returns the same object, with no reference added, so the caller owns nothing new.
CFMutableStringRef CFStringGetMutable(CFStringRef string) {
  return AsString(string) != nullptr && string->isMutable() ? const_cast<CFMutableStringRef>(string) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef string) { return AsString(string) != nullptr ? string->text().length() : 0; }

// Returns 0 for a bad index, which looks the same as a stored U+0000; callers that care must check
// the length first.
UniChar CFStringGetCharacterAtIndex(CFStringRef string, CFIndex index) {
  if (AsString(string) == nullptr || index < 0 || index >= string->text().length()) {
    return 0;
  }
  return string->text().charAt(static_cast<int32_t>(index));
}

// The buffer needs room for range.length units and gets no terminator. When an argument is refused
// it is left untouched.
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
  if (AsString(string) == nullptr || buffer == nullptr || !RangeFits(range, string->text().length())) {
    return;
  }
  string->text().extract(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length), buffer);
}

// Points into the string's own storage, so it holds only until the string is changed or destroyed.
// The text is not necessarily terminated; use it with CFStringGetLength.
const UniChar* CFStringGetCharactersPtr(CFStringRef string) {
  return AsString(string) != nullptr ? string->text().getBuffer() : nullptr;
}

void CFStringAppend(CFMutableStringRef string, CFStringRef appended) {
  icu::UnicodeString* text = Writable(string);
  if (text != nullptr && AsString(appended) != nullptr) {
    text->append(appended->text());
  }
}

void CFStringAppendCString(CFMutableStringRef string, const char* cString, CFStringEncoding encoding) {
  // The bytes are decoded in full before the target is touched, so no partial text is appended.
  // Adopting the new string releases it on return.
  CFRef<CFStringRef> appended = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(cString, encoding));
  CFStringAppend(string, appended.get());
}

void CFStringInsert(CFMutableStringRef string, CFIndex index, CFStringRef inserted) {
  icu::UnicodeString* text = Writable(string);
  // An index equal to the length is valid and appends.
  if (text != nullptr && AsString(inserted) != nullptr && index >= 0 && index <= text->length()) {
    text->insert(static_cast<int32_t>(index), inserted->text());
  }
}

void CFStringDelete(CFMutableStringRef string, CFRange range) {
  icu::UnicodeString* text = Writable(string);
  if (text != nullptr && RangeFits(range, text->length())) {
    text->remove(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length));
  }
}

// Replaces the whole contents, not occurrences of some substring.
void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement) {
  icu::UnicodeString* text = Writable(string);
  if (text != nullptr && AsString(replacement) != nullptr) {
    *text = replacement->text();
  }
}

void CFStringNormalize(CFMutableStringRef string, CFStringNormalizationForm form) {
  icu::UnicodeString* text = Writable(string);
  if (text == nullptr) {
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = nullptr;
  switch (form) {
    case kCFStringNormalizationFormD:
      normalizer = icu::Normalizer2::getNFDInstance(status);
      break;
    case kCFStringNormalizationFormKD:
      normalizer = icu::Normalizer2::getNFKDInstance(status);
      break;
    case kCFStringNormalizationFormC:
      normalizer = icu::Normalizer2::getNFCInstance(status);
      break;
    case kCFStringNormalizationFormKC:
      normalizer = icu::Normalizer2::getNFKCInstance(status);
      break;
  }
  // A form outside the switch leaves normalizer null and ends here too. The instances belong to
  // ICU and must not be deleted.
  if (normalizer == nullptr || U_FAILURE(status)) {
    return;
  }
  // The result is built apart from the original, so a failure leaves the string as it was. The
  // length may change: form C joins "e" and U+0301 into one unit, form D splits them again.
  icu::UnicodeString normalized = normalizer->normalize(*text, status);
  if (U_SUCCESS(status)) {
    *text = std::move(normalized);
  }
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags flags) {
  bool haveA = AsString(a) != nullptr;
  bool haveB = AsString(b) != nullptr;
  if (!haveA || !haveB) {
    // A missing operand sorts before a string, and two missing ones are equal, which keeps the
    // order consistent for sorting.
    return haveA == haveB ? kCFCompareEqualTo : (haveA ? kCFCompareGreaterThan : kCFCompareLessThan);
  }
  // The order follows code unit values, not a language's rules: "Z" (0x5A) comes before "a"
  // (0x61), but after it once case is folded.
  int8_t order = (flags & kCFCompareCaseInsensitive) != 0 ? a->text().caseCompare(b->text(), U_FOLD_CASE_DEFAULT)
                                                          : a->text().compare(b->text());
  return order < 0 ? kCFCompareLessThan : (order > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

Boolean CFStringHasPrefix(CFStringRef string, CFStringRef prefix) {
  return AsString(string) != nullptr && AsString(prefix) != nullptr && string->text().startsWith(prefix->text());
}

Boolean CFStringHasSuffix(CFStringRef string, CFStringRef suffix) {
  return AsString(string) != nullptr && AsString(suffix) != nullptr && string->text().endsWith(suffix->text());
}

CFRange CFStringFind(CFStringRef string, CFStringRef find, CFStringCompareFlags flags) {
  // An empty needle is never found. The length check also keeps last below from going negative.
  if (AsString(string) == nullptr || AsString(find) == nullptr || find->text().isEmpty() ||
      find->text().length() > string->text().length()) {
    return CFRange{kCFNotFound, 0};
  }
  const icu::UnicodeString& haystack = string->text();
  const icu::UnicodeString& needle = find->text();
  bool fold = (flags & kCFCompareCaseInsensitive) != 0;
  auto matchesAt = [&](int32_t at) {
    return fold ? haystack.caseCompare(at, needle.length(), needle, U_FOLD_CASE_DEFAULT) == 0
                : haystack.compare(at, needle.length(), needle) == 0;
  };
  bool backwards = (flags & kCFCompareBackwards) != 0;
  // The last position where the needle still fits. For "ab" in "abcab" it is 3, so a forward
  // search returns 0 and a backward one returns 3.
  int32_t last = haystack.length() - needle.length();
  int32_t first = backwards ? last : 0;
  // Anchored, only the start (or with kCFCompareBackwards the end) counts.
  int32_t stop = (flags & kCFCompareAnchored) != 0 ? first : (backwards ? 0 : last);
  int32_t step = backwards ? -1 : 1;
  for (int32_t at = first;; at += step) {
    if (matchesAt(at)) {
      return CFRange{at, needle.length()};
    }
    // Tested after the comparison so that the stop position itself is tried; an anchored search
    // has first equal to stop and makes one attempt.
    if (at == stop) {
      break;
    }
  }
  return CFRange{kCFNotFound, 0};
}

// An unpaired surrogate comes out as U+FFFD here, whereas CFStringGetCString fails on one.
std::string CFStringToStdString(CFStringRef string) {
  std::string utf8;
  if (AsString(string) != nullptr) {
    string->text().toUTF8String(utf8);
  }
  return utf8;
}

// The size is passed explicitly, so an embedded NUL is kept. Malformed UTF-8 gives null.
CFStringRef CFStringCreateWithStdString(std::string_view utf8) {
  return CFStringCreateWithBytes(reinterpret_cast<const uint8_t*>(utf8.data()), static_cast<CFIndex>(utf8.size()),
                                 kCFStringEncodingUTF8);
}

// Returns a reference, not a copy: it must not outlive the string. The static empty text gives the
// other case something lasting to refer to.
const icu::UnicodeString& CFStringGetUnicode(CFStringRef string) {
  static const icu::UnicodeString kEmpty;
  return AsString(string) != nullptr ? string->text() : kEmpty;
}
