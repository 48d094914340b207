// CFDictionaryGetValueWithType over any property list: every type code and
// a few keys, on the top-level value and on every value one level down.
// The oracle is libplist itself, reading the same bytes: a lookup finds a
// value exactly when the node there is a dictionary's entry under that
// string key and, for codes 1 to 6, of the node type the code names (a
// property list has no URL; integers, reals, dates and UIDs are numbers).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <plist/plist.h>

#include "pdecore/CoreUtilities.h"

namespace {

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// The first and last codes lie just outside the named ones; for them and for kOVValueTypeAny the
// lookup only has to return.
constexpr int32_t kCodes[] = {-1,
                              kOVValueTypeAny,
                              kOVValueTypeDictionary,
                              kOVValueTypeArray,
                              kOVValueTypeString,
                              kOVValueTypeURL,
                              kOVValueTypeNumber,
                              kOVValueTypeBoolean,
                              7};

constexpr const char* kStringKeys[] = {"QX210", "OVJobAccount", ""};

void Check(bool holds) {
  if (!holds) std::abort();
}

bool NodeHasCodeType(plist_type type, int32_t code) {
  switch (code) {
    case kOVValueTypeDictionary:
      return type == PLIST_DICT;
    case kOVValueTypeArray:
      return type == PLIST_ARRAY;
    case kOVValueTypeString:
      return type == PLIST_STRING;
    case kOVValueTypeURL:
      return false;
    case kOVValueTypeNumber:
      return type == PLIST_UINT || type == PLIST_REAL || type == PLIST_DATE || type == PLIST_UID;
    case kOVValueTypeBoolean:
      return type == PLIST_BOOLEAN;
    default:
      return true;
  }
}

// The entry of a dictionary node under key; the last one when the bytes
// repeat the key, as a dictionary built entry by entry keeps it. Null when
// there is none.
plist_t EntryOf(plist_t node, const std::string& key) {
  plist_dict_iter raw = nullptr;
  plist_dict_new_iter(node, &raw);
  const std::unique_ptr<void, void (*)(void*)> iterator(raw, std::free);
  plist_t found = nullptr;
  for (;;) {
    plist_t item = nullptr;
    plist_dict_next_item(node, iterator.get(), nullptr, &item);
    if (item == nullptr) return found;
    char* name = nullptr;
    plist_get_key_val(plist_dict_item_get_key(item), &name);
    if (name != nullptr && key == name) found = item;
    std::free(name);
  }
}

// Lookups in container, the platform value read from node.
void LookUpAll(CFTypeRef container, plist_t node) {
  const bool isDictionary = node != nullptr && plist_get_node_type(node) == PLIST_DICT;
  for (const char* key : kStringKeys) {
    const plist_t entry = isDictionary ? EntryOf(node, key) : nullptr;
    const auto cfKey = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(key, kCFStringEncodingUTF8));
    for (int32_t code : kCodes) {
      const bool expected = entry != nullptr && NodeHasCodeType(plist_get_node_type(entry), code);
      Check((CFDictionaryGetValueWithType(container, cfKey.get(), code) != nullptr) == expected);
    }
  }
  // Property-list keys are strings: a number names no entry, nor does null.
  const int32_t one = 1;
  const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &one));
  for (int32_t code : kCodes) {
    Check(CFDictionaryGetValueWithType(container, number.get(), code) == nullptr);
    Check(CFDictionaryGetValueWithType(container, nullptr, code) == nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = CFRef<CFDataRef>::adopt(CFDataCreate(data, static_cast<CFIndex>(size)));
  const auto list = CFRef<CFPropertyListRef>::adopt(CFPropertyListCreateWithData(bytes.get(), size % 2 == 0));
  if (!list) {
    LookUpAll(nullptr, nullptr);
    return 0;
  }
  // The platform took the bytes, so libplist reads them too (what it would
  // abort on is refused before it parses).
  plist_t raw = nullptr;
  plist_from_memory(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), &raw);
  const Plist root(raw);
  Check(root != nullptr);
  LookUpAll(list.get(), root.get());
  if (plist_get_node_type(root.get()) != PLIST_DICT) return 0;
  const auto* dict = static_cast<CFDictionaryRef>(list.get());
  plist_dict_iter rawIterator = nullptr;
  plist_dict_new_iter(root.get(), &rawIterator);
  const std::unique_ptr<void, void (*)(void*)> iterator(rawIterator, std::free);
  for (;;) {
    plist_t item = nullptr;
    plist_dict_next_item(root.get(), iterator.get(), nullptr, &item);
    if (item == nullptr) break;
    char* name = nullptr;
    plist_get_key_val(plist_dict_item_get_key(item), &name);
    const std::unique_ptr<char, void (*)(void*)> key(name, std::free);
    const auto cfKey = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(key.get(), kCFStringEncodingUTF8));
    // With a repeated key only the last entry is in the dictionary.
    if (EntryOf(root.get(), key.get()) == item) LookUpAll(CFDictionaryGetValue(dict, cfKey.get()), item);
  }
  return 0;
}
