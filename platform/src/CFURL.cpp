// URLs: file URLs made from paths and read back, and URLs kept as text.
#include <cstdio>
#include <optional>
#include <string>

#include "CFInternal.h"

using qx::cf::kURLTypeID;

namespace {

constexpr std::string_view kFileScheme = "file://";

// Characters a path keeps unescaped in a file URL.
bool KeptInPath(unsigned char c) {
  // The percent sign is outside the set, so a literal one is written as %25 and survives decoding.
  // The characters ? and # are escaped too, or they would start a query or a fragment.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("/-._~!$&'()*+,;=:@").find(static_cast<char>(c)) != std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text with %XX escapes decoded; nothing when an escape is malformed.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded.push_back(text[i]);
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, so i + 2 fails, while "%41" passes
    // and gives 4 * 16 + 1 = 65, the letter A.
    if (i + 2 >= text.size()) {
      return std::nullopt;
    }
    int high = HexValue(text[i + 1]);
    int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) {
      return std::nullopt;
    }
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return decoded;
}

}  // namespace

CFURL::CFURL(CFStringRef string) : string_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(string))) {}

CFTypeID CFURL::typeID() const { return kURLTypeID; }

bool CFURL::isEqual(const CFObject& other) const {
  return CFEqual(string_.get(), static_cast<const CFURL&>(other).string_.get());
}

CFHashCode CFURL::hash() const { return CFHash(string_.get()); }

CFRef<CFStringRef> CFURL::description() const { return string_; }

CFTypeID CFURLGetTypeID() { return kURLTypeID; }

CFURLRef CFURLCreateWithFileSystemPath(CFStringRef path, Boolean isDirectory) {
  std::string bytes = CFStringToStdString(path);
  if (bytes.empty() || bytes.front() != '/') {
    return nullptr;
  }
  std::string url(kFileScheme);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (KeptInPath(byte)) {
      url.push_back(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      url += escape;
    }
  }
  if (isDirectory && url.back() != '/') {
    url.push_back('/');
  }
  CFRef<CFStringRef> string = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(url));
  return string ? new CFURL(string.get()) : nullptr;
}

CFURLRef CFURLCreateWithString(CFStringRef string) {
  const icu::UnicodeString& text = CFStringGetUnicode(string);
  if (text.isEmpty()) {
    return nullptr;
  }
  for (int32_t i = 0; i < text.length(); ++i) {
    UChar unit = text.charAt(i);
    // Turns down spaces, controls, DEL and non-ASCII units, surrogates included. No scheme is
    // asked for.
    if (unit <= 0x20 || unit >= 0x7F) {
      return nullptr;
    }
  }
  return new CFURL(string);
}

CFStringRef CFURLGetString(CFURLRef url) {
  return qx::cf::As<CFURL>(url, kURLTypeID) != nullptr ? url->string() : nullptr;
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url) {
  std::string text = CFStringToStdString(CFURLGetString(url));
  if (!text.starts_with(kFileScheme)) {
    return nullptr;
  }
  std::string_view rest = std::string_view(text).substr(kFileScheme.size());
  // "file://localhost/path" names the same file as "file:///path".
  if (rest.starts_with("localhost/")) {
    rest.remove_prefix(std::string_view("localhost").size());
  }
  if (!rest.starts_with('/')) {
    return nullptr;
  }
  std::optional<std::string> path = PercentDecode(rest);
  if (!path) {
    return nullptr;
  }
  // Drops the slash that marks a directory, but keeps the root path "/" whole.
  if (path->size() > 1 && path->back() == '/') {
    path->pop_back();
  }
  return CFStringCreateWithStdString(*path);
}
