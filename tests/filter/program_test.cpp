// The real tarnfilter program: argument count, input file, PPD, empty job,
// and how it takes the spooler's SIGTERM and a closed output.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FilterTestSupport.h"

using namespace std::string_literals;

extern char** environ;

namespace filtertest {
namespace {

using namespace tarnfilter;

const std::string kProgram = std::string(QX_BINARY_DIR) + "/filter/tarnfilter";
const std::string kStart = kUEL + "@PJL\n" + kDefaultHeader + kEnterLine;

// The program started with args after its name, standard input from
// stdin_fd, standard output to stdout_fd or else a pipe, standard error to a
// pipe, and PPD set to ppd or unset.
class Filter {
 public:
  Filter(const std::vector<std::string>& args, std::optional<std::string> ppd, int stdin_fd, int stdout_fd = -1) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "PPD=", 4) != 0) {
        env_strings.emplace_back(*e);
      }
    }
    if (ppd) {
      env_strings.push_back("PPD=" + *ppd);
    }
    std::vector<char*> envp;
    for (std::string& s : env_strings) {
      envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> argv_strings = {kProgram};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argv_strings) {
      argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, stdout_fd >= 0 ? stdout_fd : out_.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err_.write, 2);
    spawned_ = posix_spawn(&pid_, kProgram.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    CloseFd(&out_.write);
    CloseFd(&err_.write);
  }
  ~Filter() {
    CloseFd(&out_.read);
    CloseFd(&err_.read);
    if (spawned_ && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool spawned() const { return spawned_; }
  pid_t pid() const { return pid_; }
  int output() const { return out_.read; }
  void CloseOutput() { CloseFd(&out_.read); }
  std::string ReadOutput() { return ReadAll(out_.read); }
  std::string ReadLog() { return ReadAll(err_.read); }
  // The wait status of the finished program.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return status;
  }

 private:
  Pipe out_;
  Pipe err_;
  pid_t pid_ = -1;
  bool spawned_ = false;
  bool waited_ = false;
};

class FilterProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) / ("tarnfilter-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string WriteFile(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // An open descriptor reading bytes, closed at the end of the test.
  int InputFd(const std::string& bytes) {
    int fd = open(WriteFile("stdin", bytes).c_str(), O_RDONLY | O_CLOEXEC);
    fds_.push_back(fd);
    return fd;
  }
  ~FilterProgram() override {
    for (int fd : fds_) {
      close(fd);
    }
  }

  std::filesystem::path dir_;
  std::vector<int> fds_;
};

struct ProgramCase {
  const char* name;
  std::vector<std::string> args;  // "@file" stands for a file holding input
  bool ppd_set;
  std::string input;
  std::string output;
  std::string log;
  int status;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

class FilterProgramRows : public FilterProgram, public ::testing::WithParamInterface<ProgramCase> {};

const ProgramCase kProgramCases[] = {
    {"FourArguments",
     {"1", "u", "t", "1"},
     true,
     "%!PS\n",
     "",
     "ERROR: OVTarnFilter job-id user title copies options [file]\n",
     1},
    {"SevenArguments",
     {"1", "u", "t", "1", "", "f", "x"},
     true,
     "%!PS\n",
     "",
     "ERROR: OVTarnFilter job-id user title copies options [file]\n",
     1},
    {"UnreadableFile",
     {"1", "u", "t", "1", "", "/nonexistent/job.ps"},
     true,
     "",
     "",
     "ERROR: unable to open print file.: No such file or directory\n",
     1},
    {"PPDUnset", {"1", "u", "t", "1", ""}, false, "%!PS\n", "", "ERROR: ppeOpenFile()\n", 1},
    {"EmptyJob", {"1", "u", "t", "1", ""}, true, "", "", "ERROR: Empty print file!\n", 0},
    {"JobOnStandardInput",
     {"1", "u", "t", "1", "OVPrintMode=Print"},
     true,
     "%!PS\r\n\0\xff\r"s,
     kStart + "%!PS\r\n\0\xff\r"s + kUEL,
     "",
     0},
    {"RefusedPassword",
     {"1", "u", "t", "1", "job-password=12"},
     true,
     "%!PS\n",
     "",
     "ERROR: job-password must be four digits (0-9) to serve as the secure print key. Job not printed.\n",
     1},
    {"SecureWithoutKey",
     {"1", "u", "t", "1", "OVPrintMode=Secure"},
     true,
     "%!PS\n",
     "",
     "ERROR: Secure print needs a secure print key of four digits (0-9), and the job has none. Job not printed.\n",
     1},
    {"JobFromFile",
     {"1", "u", "t", "1", "", "@file"},
     true,
     "%!PS\n\x1a\0\n%%EOF\n\x04"s,
     kStart + "%!PS\n\x1a\0\n%%EOF\n"s + kUEL,
     "",
     0},
};

TEST_P(FilterProgramRows, Runs) {
  const ProgramCase& c = GetParam();
  std::vector<std::string> args = c.args;
  for (std::string& a : args) {
    if (a == "@file") {
      a = WriteFile("job.ps", c.input);
    }
  }
  Filter filter(args, c.ppd_set ? std::optional(kFixturePPD) : std::nullopt, InputFd(c.input));
  ASSERT_TRUE(filter.spawned());
  EXPECT_EQ(filter.ReadOutput(), c.output);
  EXPECT_EQ(filter.ReadLog(), c.log);
  int status = filter.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), c.status);
}

INSTANTIATE_TEST_SUITE_P(FilterProgram, FilterProgramRows, ::testing::ValuesIn(kProgramCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cancel while the filter waits for more of the job: what it has read is
// already on its way, and the stream ends with the closing sequence.
TEST_F(FilterProgram, SigtermMidJobEndsTheStreamCleanly) {
  Pipe input;
  Filter filter({"1", "u", "t", "1", ""}, kFixturePPD, input.read);
  CloseFd(&input.read);
  ASSERT_TRUE(filter.spawned());
  std::string job = "%!PS\n/page 1 def\n";
  ASSERT_EQ(write(input.write, job.data(), job.size()), static_cast<ssize_t>(job.size()));
  std::string seen;
  char buffer[4096];
  while (seen != kStart + job) {
    ssize_t n = read(filter.output(), buffer, sizeof buffer);
    ASSERT_GT(n, 0) << "output so far: " << seen;
    seen.append(buffer, static_cast<std::size_t>(n));
  }
  kill(filter.pid(), SIGTERM);
  EXPECT_EQ(filter.ReadOutput(), kUEL);
  EXPECT_EQ(filter.ReadLog(), "");
  int status = filter.Wait();
  CloseFd(&input.write);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The job options in /proc/<pid>/cmdline of the running filter: the
// secret values are overwritten as soon as it starts, the rest can still be
// read, and the job itself gets the values.
TEST_F(FilterProgram, SecretsLeaveTheProcessListing) {
  const std::string options =
      "OVJobAccount=True orvanta.printers.QX210.userName=616263 "
      "orvanta.printers.QX210.sectionName=53616C65732044657074 OVPrintMode=Secure job-password=1234 "
      "OVDuplicateJob=True";
  const std::vector<std::string> args = {"1", "u", "t", "1", options};
  Pipe input;
  Filter filter(args, kFixturePPD, input.read);
  CloseFd(&input.read);
  ASSERT_TRUE(filter.spawned());
  // The command line as /proc shows it: each argument ends with a NUL.
  auto listing = [](const std::vector<std::string>& arguments) {
    std::string text = kProgram + '\0';
    for (const std::string& a : arguments) {
      text += a + '\0';
    }
    return text;
  };
  const std::string original = listing(args);
  const std::string proc = "/proc/" + std::to_string(filter.pid()) + "/cmdline";
  std::string listed = original;
  // The filter waits for its input, so it is still running; the scrub is
  // its first step, so this wait is short.
  for (int tries = 0; listed == original && tries < 1000; ++tries) {
    usleep(10000);
    std::ifstream file(proc, std::ios::binary);
    listed.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  EXPECT_EQ(listed, listing({"1", "u", "t", "1",
                             "OVJobAccount=True orvanta.printers.QX210.userName=xxxxxx "
                             "orvanta.printers.QX210.sectionName=xxxxxxxxxxxxxxxxxxxx OVPrintMode=Secure "
                             "job-password=xxxx OVDuplicateJob=True"}));
  const std::string job = "%!PS\n";
  ASSERT_EQ(write(input.write, job.data(), job.size()), static_cast<ssize_t>(job.size()));
  CloseFd(&input.write);
  std::string output = filter.ReadOutput();
  EXPECT_NE(output.find("@PJL SET LJOBCREDUSERNAME = \"abc\"\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET OVPSECTIONNAME = \"Sales Dept\"\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET HOLDKEY = \"1234\"\n"), std::string::npos) << output;
  EXPECT_EQ(filter.ReadLog(), "");
  filter.Wait();
}

// The spooler takes a failed job's state message from its first ERROR
// line, unless it handles the exit first: a refused job's filter stays
// until its standard error has been read, and then ends.
TEST_F(FilterProgram, RefusedJobEndsOnceItsReasonIsRead) {
  Filter filter({"1", "u", "t", "1", "job-password=12"}, kFixturePPD, InputFd("%!PS\n"));
  ASSERT_TRUE(filter.spawned());
  EXPECT_EQ(filter.ReadOutput(), "");
  // Standard output is closed before the wait; the reason is unread.
  usleep(200000);
  EXPECT_EQ(waitpid(filter.pid(), nullptr, WNOHANG), 0) << "ended before its reason was read";
  EXPECT_EQ(filter.ReadLog(),
            "ERROR: job-password must be four digits (0-9) to serve as the secure print key. Job not printed.\n");
  int status = filter.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// Any other write error (a full disk) leaves the printer a stream cut
// short: the job fails, and says why.
TEST_F(FilterProgram, WriteErrorFailsTheJob) {
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) {
    GTEST_SKIP() << "no /dev/full";
  }
  fds_.push_back(full);
  Filter filter({"1", "u", "t", "1", ""}, kFixturePPD, InputFd("%!PS\n"), full);
  ASSERT_TRUE(filter.spawned());
  EXPECT_EQ(filter.ReadLog(), "ERROR: unable to write the print stream to standard output: No space left on device\n");
  int status = filter.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The printer side goes away mid-job: the filter ends quietly instead of
// dying of SIGPIPE.
TEST_F(FilterProgram, ClosedOutputEndsTheJobQuietly) {
  std::string job = "%!PS\n";
  for (int i = 0; i < 200000; ++i) {
    job += "0 0 moveto (a line of the page) show\n";
  }
  Filter filter({"1", "u", "t", "1", ""}, kFixturePPD, InputFd(job));
  ASSERT_TRUE(filter.spawned());
  char buffer[16];
  ASSERT_GT(read(filter.output(), buffer, sizeof buffer), 0);
  filter.CloseOutput();
  EXPECT_EQ(filter.ReadLog(), "");
  int status = filter.Wait();
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace filtertest
