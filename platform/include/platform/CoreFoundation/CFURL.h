// File URLs.
#pragma once

#include "platform/CoreFoundation/CFString.h"

class QX_PLATFORM_API CFURL final : public CFObject {
 public:
  explicit CFURL(CFStringRef string);
  CFTypeID typeID() const override;
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<const CFString*> description() const override;
  CFStringRef string() const { return string_.get(); }

 private:
  CFRef<CFStringRef> string_;
};

using CFURLRef = const CFURL*;

CFTypeID CFURLGetTypeID();
// A "file://" URL of an absolute path, percent-encoded; a directory URL ends
// in "/". Null for a relative or empty path.
CFURLRef CFURLCreateWithFileSystemPath(CFStringRef path, Boolean isDirectory);
// Null for an empty string or one with characters a URL cannot hold
// (controls, space, non-ASCII).
CFURLRef CFURLCreateWithString(CFStringRef string);
CFStringRef CFURLGetString(CFURLRef url);
// The decoded path of a file URL without a trailing "/"; null for other URLs.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url);
