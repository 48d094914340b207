// Dictionaries in insertion order. Lookups scan the entries comparing hashes
// first: the dictionaries of print settings and strings tables are small,
// and the order of a vector is the order the platform promises.
#include "CFInternal.h"

using qx::cf::kDictionaryTypeID;
using Entry = CFDictionary::Entry;

namespace {

const CFDictionary* AsDictionary(CFTypeRef object) { return qx::cf::As<CFDictionary>(object, kDictionaryTypeID); }

std::vector<Entry>* Writable(CFMutableDictionaryRef dictionary) {
  return AsDictionary(dictionary) != nullptr ? dictionary->mutableEntries() : nullptr;
}

// A template so that the same scan serves const and writable entry vectors and returns the
// matching iterator. The stored hash is compared first, which keeps the costlier CFEqual to
// entries that are likely matches.
template <class Entries>
auto Find(Entries& entries, CFTypeRef key) -> decltype(entries.begin()) {
  CFHashCode hash = CFHash(key);
  for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
    if (entry->keyHash == hash && CFEqual(entry->key, key)) {
      return entry;
    }
  }
  return entries.end();
}

// The pointer leads into the dictionary's vector and becomes invalid once entries are added or
// removed.
const Entry* FindEntry(CFDictionaryRef dictionary, CFTypeRef key) {
  if (AsDictionary(dictionary) == nullptr || key == nullptr) {
    return nullptr;
  }
  auto found = Find(dictionary->entries(), key);
  return found != dictionary->entries().end() ? &*found : nullptr;
}

// A mutable string key is copied, so that changing the caller's string
// cannot move an entry away from its hash.
Entry Retained(CFTypeRef key, CFTypeRef value) {
  const auto* string = qx::cf::As<CFString>(key, qx::cf::kStringTypeID);
  // Both branches yield one reference owned by the entry, which ReleaseEntry gives back later.
  CFTypeRef kept = string != nullptr && string->isMutable() ? CFStringCreateCopy(string) : CFRetain(key);
  // The hash is taken from the kept key and stored, so later scans need not compute it again.
  return Entry{kept, CFRetain(value), CFHash(kept)};
}

// Goes through Retained so that the new dictionary owns its own references. It does not look for
// duplicates: the source must already have unique keys, as the entries of an existing dictionary
// do.
CFDictionary* MakeDictionary(const std::vector<Entry>& source, bool isMutable) {
  std::vector<Entry> entries;
  entries.reserve(source.size());
  for (const Entry& entry : source) {
    entries.push_back(Retained(entry.key, entry.value));
  }
  return new CFDictionary(isMutable, std::move(entries));
}

void ReleaseEntry(const Entry& entry) {
  CFRelease(entry.key);
  CFRelease(entry.value);
}

enum class Store { kAlways, kOnlyNew, kOnlyExisting };

// The one place where entries are added or replaced; when decides between the set, add and replace
// calls. Null keys and values are ignored, so stored entries hold neither.
void StoreValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value, Store when) {
  std::vector<Entry>* entries = Writable(dictionary);
  if (entries == nullptr || key == nullptr || value == nullptr) {
    return;
  }
  auto found = Find(*entries, key);
  if (found == entries->end()) {
    if (when != Store::kOnlyExisting) {
      // A new key goes to the end, which is what keeps insertion order.
      entries->push_back(Retained(key, value));
    }
    return;
  }
  if (when != Store::kOnlyNew) {
    // Replacing a value leaves the stored key and its position alone: setting a to 3 in {a = 1; b
    // = 2; } gives {a = 3; b = 2; }. The new value is retained before the old one is released, in
    // case they are the same object.
    CFTypeRef previous = std::exchange(found->value, CFRetain(value));
    CFRelease(previous);
  }
}

}  // namespace

CFDictionary::~CFDictionary() {
  for (const Entry& entry : entries_) {
    ReleaseEntry(entry);
  }
}

CFTypeID CFDictionary::typeID() const { return kDictionaryTypeID; }

bool CFDictionary::isEqual(const CFObject& other) const {
  const auto& theirs = static_cast<const CFDictionary&>(other);
  if (entries_.size() != theirs.entries_.size()) {
    return false;
  }
  // Order does not count. With equal sizes and unique keys, finding each key of one side in the
  // other shows that the key sets match, so {a = 1; b = 2; } equals {b = 2; a = 1; }.
  for (const Entry& entry : entries_) {
    const Entry* match = FindEntry(&theirs, entry.key);
    if (match == nullptr || !CFEqual(entry.value, match->value)) {
      return false;
    }
  }
  return true;
}

// The size is independent of order, as isEqual is, so equal dictionaries hash alike; those of the
// same size collide and are told apart by isEqual.
CFHashCode CFDictionary::hash() const { return entries_.size(); }

CFRef<CFStringRef> CFDictionary::description() const {
  CFRef<CFMutableStringRef> text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutable());
  CFStringAppend(text.get(), CFSTR("{"));
  for (const Entry& entry : entries_) {
    CFStringAppend(text.get(), entry.key->description().get());
    CFStringAppend(text.get(), CFSTR(" = "));
    CFStringAppend(text.get(), entry.value->description().get());
    CFStringAppend(text.get(), CFSTR("; "));
  }
  CFStringAppend(text.get(), CFSTR("}"));
  return text;
}

CFTypeID CFDictionaryGetTypeID() { return kDictionaryTypeID; }

CFDictionaryRef CFDictionaryCreate(const CFTypeRef* keys, const CFTypeRef* values, CFIndex count) {
  if (count < 0 || (count > 0 && (keys == nullptr || values == nullptr))) {
    return nullptr;
  }
  // Pairs are gathered in a mutable dictionary to merge duplicate keys. Keys a, b, a with values
  // 1, 2, 3 give {a = 3; b = 2; }: the last value wins at the first position.
  CFRef<CFMutableDictionaryRef> building = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  for (CFIndex i = 0; i < count; ++i) {
    // Tested here because CFDictionarySetValue would silently skip such a pair. On return the
    // CFRef frees what was gathered.
    if (keys[i] == nullptr || values[i] == nullptr) {
      return nullptr;
    }
    CFDictionarySetValue(building.get(), keys[i], values[i]);
  }
  return MakeDictionary(building->entries(), false);
}

CFDictionaryRef CFDictionaryCreateCopy(CFDictionaryRef dictionary) {
  if (AsDictionary(dictionary) == nullptr) {
    return nullptr;
  }
  if (!dictionary->isMutable()) {
    // Nothing can change an immutable dictionary through these calls, so the copy shares the
    // object and adds a reference for the caller to release.
    CFRetain(dictionary);
    return dictionary;
  }
  return MakeDictionary(dictionary->entries(), false);
}

CFMutableDictionaryRef CFDictionaryCreateMutable() { return new CFDictionary(true, {}); }

CFMutableDictionaryRef CFDictionaryCreateMutableCopy(CFDictionaryRef dictionary) {
  return AsDictionary(dictionary) != nullptr ? MakeDictionary(dictionary->entries(), true) : nullptr;
}

CFMutableDictionaryRef CFDictionaryGetMutable(CFDictionaryRef dictionary) {
  return AsDictionary(dictionary) != nullptr && dictionary->isMutable() ? const_cast<CFMutableDictionaryRef>(dictionary)
                                                                        : nullptr;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) {
  return AsDictionary(dictionary) != nullptr ? static_cast<CFIndex>(dictionary->entries().size()) : 0;
}

// The value is borrowed. Since null values are not stored, null means that the key is absent or
// the object is no dictionary.
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key) {
  const Entry* entry = FindEntry(dictionary, key);
  return entry != nullptr ? entry->value : nullptr;
}

Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, CFTypeRef key, CFTypeRef* value) {
  const Entry* entry = FindEntry(dictionary, key);
  // The output is written only on success, so a caller's preset default survives a missing key. A
  // null output just asks whether the key exists.
  if (entry != nullptr && value != nullptr) {
    *value = entry->value;
  }
  return entry != nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key) {
  return FindEntry(dictionary, key) != nullptr;
}

// Either buffer may be null to skip that half. Those given must have room for CFDictionaryGetCount
// elements, and the pointers written are borrowed. Both are filled in the same order, so equal
// indexes belong together.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, CFTypeRef* keys, CFTypeRef* values) {
  if (AsDictionary(dictionary) == nullptr) {
    return;
  }
  size_t i = 0;
  for (const Entry& entry : dictionary->entries()) {
    if (keys != nullptr) {
      keys[i] = entry.key;
    }
    if (values != nullptr) {
      values[i] = entry.value;
    }
    ++i;
  }
}

void CFDictionaryApplyFunction(CFDictionaryRef dictionary, CFDictionaryApplierFunction applier, void* context) {
  if (AsDictionary(dictionary) == nullptr || applier == nullptr) {
    return;
  }
  // Iterates over a retained copy, so the applier may add or remove entries of the original
  // without invalidating the loop. Such changes do not show up in the running pass.
  CFRef<CFDictionaryRef> snapshot = CFRef<CFDictionaryRef>::adopt(MakeDictionary(dictionary->entries(), false));
  for (const Entry& entry : snapshot->entries()) {
    applier(entry.key, entry.value, context);
  }
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value) {
  StoreValue(dictionary, key, value, Store::kAlways);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value) {
  StoreValue(dictionary, key, value, Store::kOnlyNew);
}

void CFDictionaryReplaceValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value) {
  StoreValue(dictionary, key, value, Store::kOnlyExisting);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key) {
  std::vector<Entry>* entries = Writable(dictionary);
  if (entries == nullptr || key == nullptr) {
    return;
  }
  auto found = Find(*entries, key);
  if (found != entries->end()) {
    // The entry is copied out and erased before its references are dropped, since the releases may
    // destroy objects while the vector must already be consistent.
    Entry removed = *found;
    entries->erase(found);
    ReleaseEntry(removed);
  }
}

void CFDictionaryRemoveAllValues(CFMutableDictionaryRef dictionary) {
  std::vector<Entry>* entries = Writable(dictionary);
  if (entries == nullptr) {
    return;
  }
  // Emptied by the swap before any release, for the same reason as in CFDictionaryRemoveValue.
  std::vector<Entry> removed;
  removed.swap(*entries);
  for (const Entry& entry : removed) {
    ReleaseEntry(entry);
  }
}
