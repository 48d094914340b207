// The copy of cupsd.conf as it was before a change, kept where the
// administrator is told: readable by its owner alone, as the file may
// name users and hosts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qx210admin {

// $XDG_STATE_HOME/qx210-admin, else $HOME/.local/state/qx210-admin; empty
// when neither variable is set.
std::filesystem::path DefaultSaveDir();

// TEXT written and synced as a new file of mode 0600 in DIR (made with
// mode 0700 when missing), named cupsd.conf.YYYYMMDDTHHMMSSZ (with a
// suffix -N when taken). Its path; empty, with ERROR, when it failed.
std::filesystem::path SaveCopy(const std::filesystem::path& dir, std::string_view text, std::string& error);

}  // namespace qx210admin
