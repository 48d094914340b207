// Immutable byte buffers.
#include <cstdio>
#include <string>

#include "CFInternal.h"

using qx::cf::kDataTypeID;

// Copies the bytes, so the caller's buffer may be freed afterwards. The range is trusted here;
// CFDataCreate checks it.
CFData::CFData(const uint8_t* bytes, CFIndex length) : bytes_(bytes, bytes + length) {}

CFTypeID CFData::typeID() const { return kDataTypeID; }

bool CFData::isEqual(const CFObject& other) const { return bytes_ == static_cast<const CFData&>(other).bytes_; }

CFHashCode CFData::hash() const {
  // FNV-1a over the bytes.
  uint64_t hash = 14695981039346656037ULL;
  for (uint8_t byte : bytes_) {
    hash = (hash ^ byte) * 1099511628211ULL;
  }
  return static_cast<CFHashCode>(hash);
}

CFRef<CFStringRef> CFData::description() const {
  std::string text = "<";
  for (uint8_t byte : bytes_) {
    // Two hex digits and the terminator. The bytes 0 and 255 give "<00ff>".
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    text += hex;
  }
  text += ">";
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(text));
}

CFTypeID CFDataGetTypeID() { return kDataTypeID; }

CFDataRef CFDataCreate(const uint8_t* bytes, CFIndex length) {
  // Null bytes are accepted with a length of 0, which makes an empty buffer.
  if (length < 0 || (bytes == nullptr && length > 0)) {
    return nullptr;
  }
  return new CFData(bytes, length);
}

const uint8_t* CFDataGetBytePtr(CFDataRef data) {
  // An empty vector may return null from data(), so empty data points at this byte instead. Null
  // therefore means "not a data object", and a caller must still go by the length and read
  // nothing.
  static const uint8_t kNoBytes = 0;
  if (qx::cf::As<CFData>(data, kDataTypeID) == nullptr) {
    return nullptr;
  }
  return data->bytes().empty() ? &kNoBytes : data->bytes().data();
}

CFIndex CFDataGetLength(CFDataRef data) {
  return qx::cf::As<CFData>(data, kDataTypeID) != nullptr ? static_cast<CFIndex>(data->bytes().size()) : 0;
}
