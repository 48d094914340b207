// Byte buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CoreFoundation/CFObject.h"

// Keeps its own copy of a byte buffer and exposes it read-only, so borrowed pointers last as long
// as the object.
class QX_PLATFORM_API CFData final : public CFObject {
 public:
  CFData(const uint8_t* bytes, CFIndex length);
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

using CFDataRef = const CFData*;

CFTypeID CFDataGetTypeID();
CFDataRef CFDataCreate(const uint8_t* bytes, CFIndex length);
// For zero length, std::vector::data() may itself be null, so returning it unchecked would not
// guarantee this.
const uint8_t* CFDataGetBytePtr(CFDataRef data);  // never null for a data object
CFIndex CFDataGetLength(CFDataRef data);
