// Values from the job options and the job title come from any client that
// can submit a job. Written as they are into a PJL line, a CR or LF would end
// the line and let the rest be read as commands (another accounting user, a
// hold, or a UEL and arbitrary PostScript); a '"' would end a quoted value.
// The header is UTF-8 (STRINGCODESET), so the Unicode line ends count as
// line ends, and a byte sequence that is not UTF-8 must not reach a
// printer that might read it as a quote or a line end (UTF8Scan.h).
#pragma once

#include <string>
#include <string_view>

namespace tarnfilter {

enum class PJLValueKind { kBare, kQuoted };

// The value read as UTF-8, without the control characters and line ends
// of IsLineBreakOrControl (C0, DEL, C1 with NEL, U+2028, U+2029), each byte
// of an ill-formed sequence replaced by U+FFFD; for a quoted value also with
// every '"' replaced by '\'' (what CUPS does in its own PJL job names).
// Every other character passes unchanged.
std::string SanitizePJLValue(std::string_view value, PJLValueKind kind);

}  // namespace tarnfilter
