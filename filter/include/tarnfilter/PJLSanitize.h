// Values from the job options and the job title come from any client that
// can submit a job. Written as they are into a PJL line, a CR or LF would end
// the line and let the rest be read as commands (another accounting user, a
// hold, or a UEL and arbitrary PostScript); a '"' would end a quoted value.
#pragma once

#include <string>
#include <string_view>

namespace tarnfilter {

enum class PJLValueKind { kBare, kQuoted };

// The value without the bytes 0x00-0x1F and 0x7F; for a quoted value also
// with every '"' replaced by '\'' (what CUPS does in its own PJL job names).
// All other bytes, UTF-8 included, pass unchanged.
std::string SanitizePJLValue(std::string_view value, PJLValueKind kind);

}  // namespace tarnfilter
