// The copy of cupsd.conf that privacy on|off keeps before a change: its
// folder, name and modes, and a folder it cannot write into.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "SavedCopy.h"

namespace admintest {
namespace {

namespace fs = std::filesystem;

class SavedCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X in place, so it needs a writable string and not a constant. root_
    // is set only once the folder exists.
    std::string name = (fs::path(::testing::TempDir()) / "qx210-admin-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }

  // A path that cannot be read gives 0, which matches none of the expected modes. The mask drops
  // the file type but keeps the set-id and sticky bits, so a stray one fails the comparison.
  static unsigned Mode(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
  }
  static std::string Text(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  fs::path root_;
};

// Neither "state" nor the folder below it exists yet, so SaveCopy has to make both levels.
TEST_F(SavedCopy, MakesItsFolderPrivateAndTheFileOwnerOnly) {
  const fs::path dir = root_ / "state" / "qx210-admin";
  std::string error;
  const fs::path saved = qx210admin::SaveCopy(dir, "LogLevel warn\n", error);
  ASSERT_FALSE(saved.empty()) << error;
  EXPECT_EQ(saved.parent_path(), dir);
  EXPECT_TRUE(saved.filename().string().starts_with("cupsd.conf.20")) << saved;
  EXPECT_TRUE(saved.filename().string().ends_with("Z")) << saved;
  EXPECT_EQ(Mode(dir), 0700u);
  EXPECT_EQ(Mode(saved), 0600u);
  EXPECT_EQ(Text(saved), "LogLevel warn\n");
}

// The calls follow each other at once, so a name made from a clock of whole seconds alone could
// come out the same twice.
TEST_F(SavedCopy, NeverOverwritesAnEarlierCopy) {
  std::string error;
  const fs::path first = qx210admin::SaveCopy(root_, "first\n", error);
  const fs::path second = qx210admin::SaveCopy(root_, "second\n", error);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  EXPECT_EQ(Text(first), "first\n");
  EXPECT_EQ(Text(second), "second\n");
}

TEST_F(SavedCopy, AFolderItCannotMakeIsAnError) {
  // A regular file where a parent folder is needed makes this fail for root too, which missing
  // write permission would not. The temporary stream closes at the end of the statement, so the
  // file is there before the call.
  std::ofstream(root_ / "file") << "x";
  std::string error;
  EXPECT_TRUE(qx210admin::SaveCopy(root_ / "file" / "copies", "text\n", error).empty());
  EXPECT_NE(error.find("copies"), std::string::npos) << error;
}

// The state folder by the XDG rules, the variables restored after.
class DefaultSaveDir : public ::testing::Test {
 protected:
  // Copies each value, since a later setenv may invalidate getenv's pointer. An unset variable is
  // kept apart from an empty one, so that TearDown can unset it again.
  void SetUp() override {
    for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>{value} : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each step takes away one source: an absolute XDG_STATE_HOME wins, a relative one counts as unset
// and gives way to HOME, and with neither the path is empty. The steps build on each other's
// environment, so their order matters.
TEST_F(DefaultSaveDir, StateHomeThenHome) {
  setenv("XDG_STATE_HOME", "/srv/state", 1);
  setenv("HOME", "/home/admin", 1);
  EXPECT_EQ(qx210admin::DefaultSaveDir(), fs::path("/srv/state/qx210-admin"));
  setenv("XDG_STATE_HOME", "relative", 1);
  EXPECT_EQ(qx210admin::DefaultSaveDir(), fs::path("/home/admin/.local/state/qx210-admin"));
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(qx210admin::DefaultSaveDir(), fs::path("/home/admin/.local/state/qx210-admin"));
  unsetenv("HOME");
  EXPECT_TRUE(qx210admin::DefaultSaveDir().empty());
}

}  // namespace
}  // namespace admintest
