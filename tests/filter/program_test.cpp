// The real tarnfilter program: argument count, input file, PPD, empty job,
// and how it takes the spooler's SIGTERM and a closed output.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FilterTestSupport.h"
#include "qxtest/PPD.h"

using namespace std::string_literals;

extern char** environ;

namespace filtertest {
namespace {

using namespace tarnfilter;

const std::string kProgram = std::string(QX_BINARY_DIR) + "/filter/tarnfilter";
const std::string kStart = kUEL + "@PJL\n" + kDefaultHeader + kEnterLine;

// The test's environment without what the scheduler sets for a job (the
// PPD, the queue's name, the locale), and PPD set to ppd when given.
std::vector<std::string> JobEnvironment(const std::optional<std::string>& ppd) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    const bool set_for_a_job = entry.starts_with("PPD=") || entry.starts_with("PRINTER=") ||
                               entry.starts_with("LANG=") || entry.starts_with("LC_");
    if (!set_for_a_job) {
      env_strings.emplace_back(entry);
    }
  }
  if (ppd) {
    env_strings.push_back("PPD=" + *ppd);
  }
  return env_strings;
}

// Pointers to the strings, null-terminated, as exec takes them.
std::vector<char*> ExecList(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (std::string& s : strings) {
    list.push_back(s.data());
  }
  list.push_back(nullptr);
  return list;
}

// The program started with args after its name, standard input from
// stdin_fd, standard output to stdout_fd or else a pipe, standard error to a
// pipe, and PPD set to ppd or unset.
class Filter {
 public:
  Filter(const std::vector<std::string>& args, std::optional<std::string> ppd, int stdin_fd, int stdout_fd = -1,
         const std::vector<std::string>& job_environment = {}) {
    std::vector<std::string> env_strings = JobEnvironment(ppd);
    env_strings.insert(env_strings.end(), job_environment.begin(), job_environment.end());
    std::vector<char*> envp = ExecList(env_strings);
    std::vector<std::string> argv_strings = {kProgram};
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<char*> argv = ExecList(argv_strings);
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
     "ERROR: job-password must be four digits (0-9) to serve as the OVSecureKey. Job not printed.\nINFO: \n",
     1},
    {"SecureWithoutKey",
     {"1", "u", "t", "1", "OVPrintMode=Secure"},
     true,
     "%!PS\n",
     "",
     "ERROR: Secure print needs a OVSecureKey of four digits (0-9), and the job has none. Job not printed.\n"
     "INFO: \n",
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
  // Each value is one 'x', whatever its length: NULs fill the argument's
  // memory, which cannot shrink.
  std::string scrubbed =
      "OVJobAccount=True orvanta.printers.QX210.userName=x orvanta.printers.QX210.sectionName=x OVPrintMode=Secure "
      "job-password=x OVDuplicateJob=True";
  scrubbed.resize(options.size(), '\0');
  EXPECT_EQ(listed, listing({"1", "u", "t", "1", scrubbed}));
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
            "ERROR: job-password must be four digits (0-9) to serve as the OVSecureKey. Job not printed.\nINFO: \n");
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

// The scheduler gives the job's language in LANG and the queue's name in
// PRINTER: the reason is in Japanese, names the option by the PPD's
// Japanese label and the queue by its name.
TEST_F(FilterProgram, ReasonInTheLanguageOfTheEnvironment) {
  const std::string ppd = WriteFile("key.ppd", [] {
    std::ifstream shipped(qxtest::ShippedPPDPath(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string none = "*DefaultOVSecureKey: None";
    return text.replace(text.find(none), none.size(), "*DefaultOVSecureKey: Custom.1234");
  }());
  Filter filter({"1", "u", "t", "1", "OVSecureKey=Custom.1234"}, ppd, InputFd("%!PS\n"), -1,
                {"LANG=ja_JP.UTF-8", "PRINTER=office"});
  ASSERT_TRUE(filter.spawned());
  EXPECT_EQ(filter.ReadOutput(), "");
  EXPECT_EQ(filter.ReadLog(),
            "ERROR: この暗証番号はキューの既定値です。既定値はプリントサーバーに接続できる誰もが読めるため、"
            "ジョブを守れません。ご自分の暗証番号を入力してください。管理者は lpadmin -p office -o "
            "OVSecureKey=None で既定値を削除できます。ジョブは印刷されていません。\nINFO: \n");
  EXPECT_EQ(WEXITSTATUS(filter.Wait()), 1);
}

// Whether a process started in folder with cores enabled leaves a core
// there once killed with SIGSEGV: it is killed once /proc shows its
// command line as ready (ready(listed) is true), or after a second.
bool LeavesCore(const std::filesystem::path& folder, std::vector<std::string> argv_strings,
                std::vector<std::string> env_strings, int stdin_fd, bool (*ready)(const std::string&)) {
  std::vector<char*> argv = ExecList(argv_strings);
  std::vector<char*> envp = ExecList(env_strings);
  const std::string folder_text = folder.string();
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    if (setrlimit(RLIMIT_CORE, &unlimited) != 0 || chdir(folder_text.c_str()) != 0 || dup2(stdin_fd, 0) < 0) {
      _exit(127);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid < 0) {
    return false;
  }
  const std::string proc = "/proc/" + std::to_string(pid) + "/cmdline";
  for (int tries = 0; tries < 100; ++tries) {
    std::ifstream file(proc, std::ios::binary);
    const std::string listed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (ready(listed)) {
      break;
    }
    usleep(10000);
  }
  kill(pid, SIGSEGV);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && !std::filesystem::is_empty(folder);
}

std::string CorePattern() {
  std::ifstream file("/proc/sys/kernel/core_pattern");
  std::string pattern;
  std::getline(file, pattern);
  return pattern;
}

// A filter killed while it holds a key (waiting for its job) leaves no core
// that would hold the key; a process that may dump, killed alike in the
// same folder, leaves one: the guard that cores can be written here.
TEST_F(FilterProgram, NoCoreWhileItHoldsAKey) {
  const std::string pattern = CorePattern();
  if (pattern.empty() || pattern[0] == '|' || pattern[0] == '/') {
    GTEST_SKIP() << "core_pattern \"" << pattern << "\" puts cores outside the working folder";
  }
  const std::filesystem::path guard_folder = dir_ / "guard";
  const std::filesystem::path filter_folder = dir_ / "filter";
  std::filesystem::create_directories(guard_folder);
  std::filesystem::create_directories(filter_folder);
  Pipe input;
  const bool guard = LeavesCore(guard_folder, {"/bin/sleep", "30"}, JobEnvironment(std::nullopt), input.read,
                                [](const std::string& listed) { return listed.starts_with("/bin/sleep"); });
  if (!guard) {
    GTEST_SKIP() << "a process that may dump leaves no core in its folder here (core_pattern \"" << pattern << "\")";
  }
  const std::string options = "OVPrintMode=Secure job-password=4321";
  const bool filter_core =
      LeavesCore(filter_folder, {kProgram, "1", "u", "t", "1", options}, JobEnvironment(kFixturePPD), input.read,
                 [](const std::string& listed) { return listed.find("job-password=x") != std::string::npos; });
  CloseFd(&input.read);
  CloseFd(&input.write);
  EXPECT_FALSE(filter_core) << "the filter left a core in " << filter_folder;
}

}  // namespace
}  // namespace filtertest
