// Property lists: values to and from XML and binary property-list bytes,
// through libplist.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <plist/plist.h>

#include "CFInternal.h"
#include "CFPropertyListGuards.h"

namespace {

using qx::cf::kMaxDepth;

// Freeing a node frees its children too, so one owner at the root is enough for a whole tree.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<void, PlistFree>;

// For the iterators, keys and output buffers that libplist allocates and leaves to its caller to
// free.
struct MallocFree {
  void operator()(void* memory) const { std::free(memory); }
};
template <class T>
using Malloced = std::unique_ptr<T, MallocFree>;

// ------------------------------------------------------------ plist -> value

CFTypeRef FromNode(plist_t node, bool mutableContainers, int depth);

// Returns an owned dictionary, or null when any key or value cannot be converted; there is no
// partial result. Entries gathered before a failure are released by the CFRef.
CFTypeRef FromDictionary(plist_t node, bool mutableContainers, int depth) {
  CFRef<CFMutableDictionaryRef> dictionary = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  plist_dict_iter raw = nullptr;
  plist_dict_new_iter(node, &raw);
  Malloced<void> iterator(raw);
  if (!iterator) {
    return nullptr;
  }
  for (;;) {
    // The value first, then its key node: libplist's own key getter asserts
    // when a hostile binary list puts another kind of object in a key's place.
    plist_t item = nullptr;
    plist_dict_next_item(node, iterator.get(), nullptr, &item);
    // The end of the iteration shows as a null item.
    if (item == nullptr) {
      break;
    }
    plist_t keyNode = plist_dict_item_get_key(item);
    if (keyNode == nullptr || plist_get_node_type(keyNode) != PLIST_KEY) {
      return nullptr;
    }
    char* rawKey = nullptr;
    plist_get_key_val(keyNode, &rawKey);
    Malloced<char> key(rawKey);
    if (!key) {
      return nullptr;
    }
    CFRef<CFStringRef> keyString =
        CFRef<CFStringRef>::adopt(CFStringCreateWithCString(key.get(), kCFStringEncodingUTF8));
    // FromNode returns an owned reference, which is adopted here; the dictionary takes its own in
    // CFDictionarySetValue.
    CFRef<CFTypeRef> value = CFRef<CFTypeRef>::adopt(FromNode(item, mutableContainers, depth + 1));
    if (!keyString || !value) {
      return nullptr;
    }
    CFDictionarySetValue(dictionary.get(), keyString.get(), value.get());
  }
  if (mutableContainers) {
    return dictionary.release();
  }
  // The working dictionary is mutable, so this makes a separate immutable one, and the CFRef frees
  // the original.
  return CFDictionaryCreateCopy(dictionary.get());
}

// Works like FromDictionary: one element that cannot be converted fails the whole array, and the
// elements keep their order.
CFTypeRef FromArray(plist_t node, bool mutableContainers, int depth) {
  CFRef<CFMutableArrayRef> array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
  uint32_t count = plist_array_get_size(node);
  for (uint32_t i = 0; i < count; ++i) {
    CFRef<CFTypeRef> value =
        CFRef<CFTypeRef>::adopt(FromNode(plist_array_get_item(node, i), mutableContainers, depth + 1));
    if (!value) {
      return nullptr;
    }
    CFArrayAppendValue(array.get(), value.get());
  }
  if (mutableContainers) {
    return array.release();
  }
  return CFArrayCreateCopy(array.get());
}

CFTypeRef Integer(int64_t value) { return CFNumberCreate(kCFNumberSInt64Type, &value); }
CFTypeRef Real(double value) { return CFNumberCreate(kCFNumberDoubleType, &value); }

// Converts one node into a value the caller owns. The containers call back here with depth + 1, so
// the limit bounds the recursion on nested input; the root has depth 0. mutableContainers is
// passed down and reaches nested dictionaries and arrays as well.
CFTypeRef FromNode(plist_t node, bool mutableContainers, int depth) {
  if (node == nullptr || depth > kMaxDepth) {
    return nullptr;
  }
  switch (plist_get_node_type(node)) {
    case PLIST_DICT:
      return FromDictionary(node, mutableContainers, depth);
    case PLIST_ARRAY:
      return FromArray(node, mutableContainers, depth);
    case PLIST_STRING: {
      // By pointer and length: libplist's copying getter asserts on text
      // holding a NUL, which hostile input can contain.
      uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      // The length must be checked before it is narrowed to CFIndex below.
      if (text == nullptr || length > static_cast<uint64_t>(INT32_MAX)) {
        return nullptr;
      }
      return CFStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<CFIndex>(length),
                                     kCFStringEncodingUTF8);
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return value != 0 ? kCFBooleanTrue : kCFBooleanFalse;
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      // Property-list integers are signed 64-bit; libplist keeps the bits.
      return Integer(static_cast<int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return Real(value);
    }
    case PLIST_DATE: {
      int32_t seconds = 0;
      int32_t microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      // A date becomes a plain number of seconds: 3 seconds and 500000 microseconds give 3.5.
      // ToNode has no date case, so writing the value again produces a real.
      return Real(seconds + microseconds / 1e6);
    }
    case PLIST_UID: {
      uint64_t value = 0;
      plist_get_uid_val(node, &value);
      // A UID likewise loses its kind and is written back as an ordinary integer.
      return Integer(static_cast<int64_t>(value));
    }
    case PLIST_DATA: {
      uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      // A null pointer is accepted for empty data, as CFDataCreate does.
      if (length > static_cast<uint64_t>(INT32_MAX) || (bytes == nullptr && length > 0)) {
        return nullptr;
      }
      return CFDataCreate(reinterpret_cast<const uint8_t*>(bytes), static_cast<CFIndex>(length));
    }
    default:
      return nullptr;  // a key where a value belongs, or no type
  }
}

// ------------------------------------------------------------ value -> plist

plist_t ToNode(CFTypeRef value, int depth);

// The caller must have checked the type. On an early return the Plist owner frees the nodes built
// so far.
plist_t ToDictionary(CFDictionaryRef dictionary, int depth) {
  Plist node(plist_new_dict());
  for (const CFDictionary::Entry& entry : dictionary->entries()) {
    // A property list has string keys only, so another kind of key fails the whole conversion; the
    // cast below depends on this test.
    if (CFGetTypeID(entry.key) != CFStringGetTypeID()) {
      return nullptr;
    }
    plist_t item = ToNode(entry.value, depth + 1);
    if (item == nullptr) {
      return nullptr;
    }
    // The parent node takes over the item, which must not be freed separately from here on.
    plist_dict_set_item(node.get(), CFStringToStdString(static_cast<CFStringRef>(entry.key)).c_str(), item);
  }
  return node.release();
}

plist_t ToArray(CFArrayRef array, int depth) {
  Plist node(plist_new_array());
  for (CFTypeRef value : array->values()) {
    plist_t item = ToNode(value, depth + 1);
    if (item == nullptr) {
      return nullptr;
    }
    // As with dictionaries, ownership of the item passes to the array node.
    plist_array_append_item(node.get(), item);
  }
  return node.release();
}

plist_t ToNode(CFTypeRef value, int depth) {
  // The depth limit also ends the walk through a container that holds itself, which gives null
  // instead of endless recursion.
  if (value == nullptr || depth > kMaxDepth) {
    return nullptr;
  }
  CFTypeID type = CFGetTypeID(value);
  if (type == CFDictionaryGetTypeID()) {
    return ToDictionary(static_cast<CFDictionaryRef>(value), depth);
  }
  if (type == CFArrayGetTypeID()) {
    return ToArray(static_cast<CFArrayRef>(value), depth);
  }
  if (type == CFStringGetTypeID()) {
    // Unpaired surrogates cannot be written as UTF-8, nor NUL into a
    // property list's text.
    auto string = static_cast<CFStringRef>(value);
    if (string->text().indexOf(static_cast<UChar>(0)) >= 0) {
      return nullptr;
    }
    // The maximum leaves out the terminator, hence the extra byte.
    CFIndex size = CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!CFStringGetCString(string, bytes.data(), size, kCFStringEncodingUTF8)) {
      return nullptr;
    }
    // c_str() is read up to the terminator, so the unused rest of the oversized buffer is left
    // out.
    return plist_new_string(bytes.c_str());
  }
  if (type == CFBooleanGetTypeID()) {
    return plist_new_bool(CFBooleanGetValue(static_cast<CFBooleanRef>(value)));
  }
  if (type == CFNumberGetTypeID()) {
    auto number = static_cast<CFNumberRef>(value);
    // The cast keeps the bits of negative integers: -1 is passed as 2^64 - 1, and the cast back in
    // FromNode makes it -1 again.
    return number->isFloat() ? plist_new_real(number->doubleValue())
                             : plist_new_uint(static_cast<uint64_t>(number->integerValue()));
  }
  if (type == CFDataGetTypeID()) {
    const std::vector<uint8_t>& bytes = static_cast<CFDataRef>(value)->bytes();
    return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Any other type has no property-list form; null here makes the enclosing containers fail too.
  return nullptr;
}

}  // namespace

CFDataRef CFPropertyListCreateData(CFPropertyListRef list, CFPropertyListFormat format) {
  if (format != kCFPropertyListXMLFormat_v1_0 && format != kCFPropertyListBinaryFormat_v1_0) {
    return nullptr;
  }
  // The complete tree is built before anything is serialised, so a value that cannot be
  // represented gives null and no partial output.
  Plist root(ToNode(list, 0));
  if (!root) {
    return nullptr;
  }
  char* raw = nullptr;
  uint32_t length = 0;
  if (format == kCFPropertyListXMLFormat_v1_0) {
    plist_to_xml(root.get(), &raw, &length);
  } else {
    plist_to_bin(root.get(), &raw, &length);
  }
  // Takes over the buffer from libplist; CFDataCreate copies it, so it can be freed on return.
  Malloced<char> bytes(raw);
  if (!bytes) {
    return nullptr;
  }
  return CFDataCreate(reinterpret_cast<const uint8_t*>(bytes.get()), length);
}

CFPropertyListRef CFPropertyListCreateWithData(CFDataRef data, Boolean mutableContainers) {
  CFIndex length = CFDataGetLength(data);
  // CFDataGetLength gives 0 for null and for other types, so this test also keeps the byte pointer
  // below from being null.
  if (length <= 0 || length > INT32_MAX) {
    return nullptr;
  }
  std::string_view text(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<size_t>(length));
  // Must come before the parser: input refused here does not reach libplist.
  if (qx::cf::RefusedPropertyListInput(text)) {
    return nullptr;
  }
  plist_t raw = nullptr;
  plist_from_memory(text.data(), static_cast<uint32_t>(length), &raw);
  Plist root(raw);
  // FromNode copies what it needs, so the node tree can be freed on return. A failed parse leaves
  // root null.
  return root ? FromNode(root.get(), mutableContainers != 0, 0) : nullptr;
}

CFPropertyListRef CFPropertyListCreateFromFile(const char* path, Boolean mutableContainers) {
  if (path == nullptr) {
    return nullptr;
  }
  // The deleter closes the file on each return path; unique_ptr does not call it when fopen has
  // failed.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) {
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[8192];
  for (size_t read; (read = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    bytes.insert(bytes.end(), chunk, chunk + read);
    // Checked inside the loop, so an overlong or endless source is given up after at most one
    // chunk beyond the limit.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
      return nullptr;
    }
  }
  // fread returns 0 both at the end and on an error; without this test a truncated read would be
  // parsed as the whole file.
  if (std::ferror(file.get())) {
    return nullptr;
  }
  // An empty file makes empty data, which CFPropertyListCreateWithData turns into null.
  CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(bytes.data(), static_cast<CFIndex>(bytes.size())));
  return CFPropertyListCreateWithData(data.get(), mutableContainers);
}
