// The system's default text encoding and what it decodes.
#include <gtest/gtest.h>

#include "platform/CoreFoundation.h"

namespace {

TEST(CFStringGetSystemEncoding, IsMacRomanWhichDecodesEveryByte) {
  EXPECT_EQ(CFStringGetSystemEncoding(), kCFStringEncodingMacRoman);
  const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString("Caf\x8E", CFStringGetSystemEncoding()));
  EXPECT_EQ(CFStringToStdString(text.get()), "Caf\xC3\xA9");
}

}  // namespace
