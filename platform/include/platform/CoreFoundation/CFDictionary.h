// Dictionaries of values, in insertion order.
#pragma once

#include <utility>
#include <vector>

#include "platform/CoreFoundation/CFObject.h"

class QX_PLATFORM_API CFDictionary final : public CFObject {
 public:
  struct Entry {
    CFTypeRef key;    // retained
    CFTypeRef value;  // retained
    CFHashCode keyHash;
  };

  // Takes over entries, whose keys and values are already retained and
  // whose keys are distinct.
  CFDictionary(bool isMutable, std::vector<Entry> entries) : entries_(std::move(entries)), mutable_(isMutable) {}
  ~CFDictionary() override;
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;

  const std::vector<Entry>& entries() const { return entries_; }
  // Null for an immutable dictionary.
  std::vector<Entry>* mutableEntries() { return mutable_ ? &entries_ : nullptr; }
  bool isMutable() const { return mutable_; }

 private:
  std::vector<Entry> entries_;
  bool mutable_;
};

using CFDictionaryRef = const CFDictionary*;
using CFMutableDictionaryRef = CFDictionary*;
using CFDictionaryApplierFunction = void (*)(CFTypeRef key, CFTypeRef value, void* context);

// Dictionaries keep their entries in insertion order; replacing a value
// keeps its place. Keys compare with CFEqual; keys and values are retained.
CFTypeID CFDictionaryGetTypeID();
CFDictionaryRef CFDictionaryCreate(const CFTypeRef* keys, const CFTypeRef* values, CFIndex count);
CFDictionaryRef CFDictionaryCreateCopy(CFDictionaryRef dictionary);
CFMutableDictionaryRef CFDictionaryCreateMutable();
CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFDictionaryRef dictionary);
CFMutableDictionaryRef CFDictionaryGetMutable(CFDictionaryRef dictionary);  // null when immutable
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key);  // null when absent
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, CFTypeRef key, CFTypeRef* value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key);
// Fills keys and values (either may be null) with the borrowed entries in
// order; each array must hold CFDictionaryGetCount elements.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, CFTypeRef* keys, CFTypeRef* values);
// Calls applier for each entry in order, over a snapshot: the function may
// change the dictionary.
void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context);
// Adds or replaces. A null key or value is refused.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);      // only when absent
void CFDictionaryReplaceValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);  // only when present
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key);
void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary);
