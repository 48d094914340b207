/*
 * Wraps a newly created string in a CFRef that owns it.
 */
#include "qxtest/Strings.h"

namespace qxtest {

CFRef<CFStringRef> Str(std::string_view utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8)); }

}  // namespace qxtest
