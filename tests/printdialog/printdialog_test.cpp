// printdialog driven in process, as its command line would drive it, with
// the test plug-in (tests/printdialog/plugin) on ppd/QX210.ppd: the actions, the
// settings file, Print with its refusal and its job options, the real
// filter behind --filter, and bad input that must leave everything as it
// was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Actions.h"
#include "Dialog.h"
#include "JobOptions.h"
#include "PrintDialog.h"
#include "SettingsFile.h"
#include "platform/Foundation.h"
#include "qxtest/PPD.h"
#include "qxtest/PrintDialogRun.h"

namespace {

namespace fs = std::filesystem;
using printdialog::ExitStatus;
using testing::HasSubstr;
using testing::Not;
using namespace std::string_literals;

const std::string kPPD = qxtest::ShippedPPDPath();
const std::string kSample = QX_SOURCE_DIR "/examples/sample.ps";
const std::string kPlugins = QX_TEST_PLUGIN_DIR;

using qxtest::ReadFile;
using qxtest::RunResult;

// Gives each test a folder of its own, removed afterwards. settings_ is only a path in it: SetUp
// makes no file there, so the first run with --settings starts without stored values.
class PrintDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = qxtest::MakeTestFolder("qx-printdialog-");
    settings_ = (dir_ / "settings.plist").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // printdialog with the test plug-ins and the QX210 PPD, then arguments.
  static RunResult run(std::vector<std::string> arguments, bool withPPD = true) {
    // A fixed appearance keeps the expected colours independent of the machine. The test's own
    // arguments are added after these defaults, so that a later --appearance, --ppd or --plugins
    // replaces the one given here; several cases below depend on that.
    std::vector<std::string> all = {"--plugins", kPlugins, "--appearance", "light"};
    if (withPPD) {
      all.insert(all.end(), {"--ppd", kPPD});
    }
    all.insert(all.end(), arguments.begin(), arguments.end());
    return qxtest::RunInProcess(all);
  }

  fs::path dir_;
  std::string settings_;
};

// ------------------------------------------------------------ actions and --show

TEST_F(PrintDialogTest, ShowsTheControlsAsTheActionsLeftThem) {
  // The order of the actions matters. UserName takes text only once the click has switched job
  // accounting on, and SecurePass only once the mode is "Secure"; the other way round both would
  // be refused, as in the test of disabled and hidden controls.
  const RunResult r = run({"--click", "OVJobAccount", "--type", "UserName=abc", "--choose", "OVPrintMode=Secure",
                           "--type", "SecurePass=1234", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("panel \"Test Panel\" (test-panel)\n"));
  EXPECT_THAT(r.out, HasSubstr("  OVJobAccount: check box \"Job Accounting\" on\n"));
  EXPECT_THAT(r.out, HasSubstr("  UserName: text field \"abc\" black\n"));
  EXPECT_THAT(r.out, HasSubstr("  OVPrintMode: pop-up Secure \"Secure Print\"\n"));
  EXPECT_THAT(r.out, HasSubstr("  SecurePass: secure field \"****\" black\n"));
  EXPECT_THAT(r.out, HasSubstr("  summary:\n    Job Accounting: On\n    Print Mode: Secure Print\n"));
  // Both streams are searched, so the key must not slip out through a message any more than
  // through the listing, which shows four asterisks for its four characters.
  EXPECT_THAT(r.out + r.err, Not(HasSubstr("1234")));
}

TEST_F(PrintDialogTest, PasteAndClearEditTheFieldAtTheCaret) {
  // Typing leaves the caret behind "ab", so pasting "c d" gives "abc d". The two --show actions
  // take the state before and after the clear; one listing could not satisfy both expectations.
  const RunResult r = run({"--click", "OVJobAccount", "--type", "UserName=ab", "--paste", "UserName=c d", "--show",
                           "--clear", "UserName", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("UserName: text field \"abc d\""));
  EXPECT_THAT(r.out, HasSubstr("UserName: text field \"\""));
}

// An action the dialog cannot take is an error: told, the run goes on so
// that --show shows the outcome, and the run ends with its own status.
TEST_F(PrintDialogTest, InputToADisabledOrHiddenControlIsAnErrorAndTheRunGoesOn) {
  // A fresh panel has job accounting off and a mode other than "Secure", so the name field is
  // disabled and the key field hidden. Both refusals are counted, and the later --show still runs
  // and finds both fields empty.
  const RunResult r = run({"--type", "UserName=abc", "--type", "SecurePass=1234", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kActionRefused);
  EXPECT_THAT(r.err, HasSubstr("--type UserName: not taken: the field is disabled\n"));
  EXPECT_THAT(r.err, HasSubstr("--type SecurePass: not taken: the field is hidden\n"));
  EXPECT_THAT(r.err, HasSubstr("2 actions were not taken\n"));
  EXPECT_THAT(r.out, HasSubstr("UserName: text field \"\" black, disabled"));
  EXPECT_THAT(r.out, HasSubstr("SecurePass: secure field \"\" black, hidden"));
}

struct AppearanceCase {
  // The case's name becomes part of the test's name, so it has to be unique in its suite and made
  // of letters, digits or underscores.
  const char* name;
  const char* appearance;
  bool jobAccount;
  // The text expected right after the label's title. Its newline pins the end of the line, so
  // "black\n" would not accept a label listed as "black, disabled".
  const char* label;
};

// GoogleTest finds this overload through the argument's type and shows the case by name; otherwise
// a failure would print the struct as raw bytes.
void PrintTo(const AppearanceCase& c, std::ostream* os) { *os << c.name; }

class Appearance : public PrintDialogTest, public testing::WithParamInterface<AppearanceCase> {};

TEST_P(Appearance, ColoursTheLabelByStateAndStyle) {
  const AppearanceCase& c = GetParam();
  // Comes after the "light" that run() puts in front, so the later value has to win for the dark
  // cases to pass.
  std::vector<std::string> arguments = {"--appearance", c.appearance};
  if (c.jobAccount) {
    arguments.insert(arguments.end(), {"--click", "OVJobAccount"});
  }
  arguments.push_back("--show");
  const RunResult r = run(arguments);
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr(std::string("  -: label \"User Name:\" ") + c.label));
}

INSTANTIATE_TEST_SUITE_P(Labels, Appearance,
                         testing::Values(AppearanceCase{"DarkEnabled", "dark", true, "white\n"},
                                         AppearanceCase{"LightEnabled", "light", true, "black\n"},
                                         AppearanceCase{"DarkDisabled", "dark", false, "gray, disabled\n"}),
                         [](const testing::TestParamInfo<AppearanceCase>& info) { return info.param.name; });

TEST_F(PrintDialogTest, PPDOptionIsMarkedAndToldToThePanels) {
  // The option takes the whole path: it is marked in the PPD, handed to the panel's
  // PPDOptionKeyValueDidChange, which selects "Hold" in the pop-up, and written out again by
  // shouldPrint as a job option.
  const RunResult r = run({"--ppd-option", "OVPrintMode=Hold", "--show", "--print", kSample, "--dump-options"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("OVPrintMode: pop-up Hold \"Hold\""));
  // The leading newline ties the match to the start of a line, so another key that merely ends in
  // OVPrintMode would not satisfy it.
  EXPECT_THAT(r.out, HasSubstr("\nOVPrintMode=Hold\n"));
}

TEST_F(PrintDialogTest, PaperChangeReachesThePanel) {
  // Each change must arrive by notification, since the panel fills this label only from
  // "paperChanged:". The second paper is asked for by its display name and shown by its ID, Env10.
  const RunResult r = run({"--paper", "A5", "--show", "--paper", "Envelope #10", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("Paper: label \"Paper: A5\""));
  EXPECT_THAT(r.out, HasSubstr("Paper: label \"Paper: Env10\""));
}

TEST_F(PrintDialogTest, DestinationWithoutAPPDGetsNoPanelsButPrints) {
  // The false leaves out --ppd. The panel's init then fails, the plug-in answers null instead of
  // an array, and the dialog reports that without treating it as an error: the job's own entries
  // are still listed and the status is success.
  const RunResult r = run({"--show", "--print", kSample, "--title", "No PPD", "--dump-options"}, false);
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.err, HasSubstr("no PPD (neither --ppd nor --queue names one), so no panel is shown\n"));
  EXPECT_THAT(r.err, HasSubstr("test-panel.plugin has no panel for this destination"));
  EXPECT_THAT(r.out, HasSubstr("no panels\n"));
  EXPECT_THAT(r.out, HasSubstr("com.apple.print.JobInfo.PMJobName=No PPD\n"));
}

// The dialog with the test panel on ppd/QX210.ppd, built by the library's
// own steps.
class DialogPieces : public testing::Test {
 protected:
  // The order is needed: the panel refuses to start without a PPD, so the PPD is opened and the
  // printing objects are made before LoadPanels. OpenPPD answers something that tests false on
  // success. The assertions are fatal, so no test body runs on a half-built dialog.
  void SetUp() override {
    ASSERT_FALSE(printdialog::OpenPPD(kPPD, dialog_.ppd));
    PMPrintSettings settings = nullptr;
    ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
    printdialog::MakePrintingObjects(dialog_, "QX210", CFRef<PMPrintSettings>::adopt(settings));
    std::ostringstream err;
    printdialog::LoadPanels(dialog_, kPlugins, err);
    ASSERT_EQ(dialog_.panels.size(), 1u) << err.str();
    ASSERT_EQ(dialog_.plugIns.size(), 1u);
  }

  printdialog::Dialog dialog_;
};

TEST_F(DialogPieces, AnotherDialogTypeGetsNoPanels) {
  CFRef<CFArrayRef> panels = dialog_.plugIns[0]->PDEPanelsForType(CFSTR("Page Setup"), dialog_.callback.get());
  // Null and an empty array mean different things here. Null would say the panel failed to start,
  // so it is ruled out before the count is read.
  ASSERT_TRUE(panels);
  EXPECT_EQ(CFArrayGetCount(panels.get()), 0);
}

TEST_F(DialogPieces, PPDOptionIsMarkedInTheDialogsPPD) {
  const ppd_choice_t* before = ppdFindMarkedChoice(dialog_.ppd.get(), "OVPrintMode");
  ASSERT_NE(before, nullptr);
  // Guards the test's premise: were "Proof" marked from the start, the check after the action
  // would pass without the action having done anything.
  ASSERT_STRNE(before->choice, "Proof");
  std::ostringstream out;
  std::ostringstream err;
  printdialog::ApplyAction(dialog_, {printdialog::ActionKind::kPPDOption, "OVPrintMode", "Proof"}, out, err);
  EXPECT_STREQ(ppdFindMarkedChoice(dialog_.ppd.get(), "OVPrintMode")->choice, "Proof");
  EXPECT_EQ(err.str(), "");
}

// ------------------------------------------------------------ the settings file

TEST_F(PrintDialogTest, SettingsCarryTheValuesIntoTheNextRun) {
  ASSERT_EQ(run({"--settings", settings_, "--click", "OVJobAccount", "--type", "UserName=abc", "--choose",
                 "OVPrintMode=Secure", "--type", "SecurePass=1234"})
                .status,
            ExitStatus::kSuccess);
  struct stat info {};
  ASSERT_EQ(stat(settings_.c_str(), &info), 0);
  // The mask drops the file type from st_mode and leaves the permission bits, which must let only
  // the owner read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_THAT(ReadFile(settings_), HasSubstr("<?xml"));

  // No action this time, so what is shown can only have come from the file, by way of the
  // dictionary that TestPanel::load reads.
  const RunResult next = run({"--settings", settings_, "--show"});
  ASSERT_EQ(next.status, ExitStatus::kSuccess) << next.err;
  EXPECT_THAT(next.out, HasSubstr("OVJobAccount: check box \"Job Accounting\" on"));
  EXPECT_THAT(next.out, HasSubstr("UserName: text field \"abc\""));
  EXPECT_THAT(next.out, HasSubstr("SecurePass: secure field \"****\""));
}

TEST_F(PrintDialogTest, SettingsAreReplacedWholeByRenameAndMadePrivate) {
  { std::ofstream(settings_) << "old"; }
  fs::permissions(settings_, fs::perms(0644));
  // "old" is no property list, so the run refuses the file instead of replacing it. It is removed
  // next, so that the following run can write a proper one.
  ASSERT_EQ(run({"--settings", settings_}).status, ExitStatus::kUnreadableSettings);
  fs::remove(settings_);
  ASSERT_EQ(run({"--settings", settings_}).status, ExitStatus::kSuccess);
  // Opened up on purpose: a save that kept the old file's permissions would be caught by the 0600
  // check below.
  fs::permissions(settings_, fs::perms(0644));
  struct stat before {};
  ASSERT_EQ(stat(settings_.c_str(), &before), 0);

  ASSERT_EQ(run({"--settings", settings_, "--click", "OVJobAccount"}).status, ExitStatus::kSuccess);
  struct stat after {};
  ASSERT_EQ(stat(settings_.c_str(), &after), 0);
  // A new inode shows that a second file took the name, rather than the old one being rewritten in
  // place. The number cannot have been reused, as the old file exists until the rename.
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    left.push_back(entry.path().filename());
  }
  // Nothing but the settings may remain, so the file the save wrote under a temporary name has to
  // be gone as well.
  EXPECT_EQ(left, std::vector<fs::path>{"settings.plist"});
}

// A run killed between naming its new file and renaming it leaves that
// file; the next save removes it when its process is gone, and leaves the
// one of a run still going.
TEST_F(PrintDialogTest, SavingRemovesTheNewFileOfADeadRun) {
  // Yields a process number that belonged to a real process and is now free. The child leaves by
  // _exit, so it runs none of the test program's exit handlers, and waitpid collects it; until
  // then it would still count as an existing process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    _exit(0);
  }
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // Three names that differ in one point each. The first has the finished child's number and must
  // go. The second has this process's number, and since the run happens in process, that is a live
  // one. The third has the dead number but belongs to other.plist, so saving settings.plist must
  // not touch it.
  const fs::path dead = dir_ / ("settings.plist.printdialog-" + std::to_string(child) + "-abc");
  const fs::path live = dir_ / ("settings.plist.printdialog-" + std::to_string(getpid()) + "-abc");
  const fs::path other = dir_ / ("other.plist.printdialog-" + std::to_string(child) + "-abc");
  for (const fs::path& path : {dead, live, other}) {
    std::ofstream(path) << "left";
  }
  ASSERT_EQ(run({"--settings", settings_}).status, ExitStatus::kSuccess);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
}

TEST_F(PrintDialogTest, SettingsThroughASymbolicLinkReplaceTheFileItNames) {
  fs::create_directories(dir_ / "kept");
  const fs::path file = dir_ / "kept" / "settings.plist";
  ASSERT_EQ(run({"--settings", file.string(), "--choose", "OVPrintMode=Hold"}).status, ExitStatus::kSuccess);
  // From here on settings_ is the link and file is its target in another folder. A rename onto the
  // link's own path would turn the link into a regular file and leave the target with "Hold"; the
  // checks below rule out both.
  fs::create_symlink(file, settings_);

  ASSERT_EQ(run({"--settings", settings_, "--choose", "OVPrintMode=Print"}).status, ExitStatus::kSuccess);
  EXPECT_TRUE(fs::is_symlink(settings_));
  EXPECT_THAT(ReadFile(file), HasSubstr("<string>Print</string>"));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
  // Counts the entries of the target's folder: one means that no temporary file stayed beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "kept"), fs::directory_iterator()), 1);
}

TEST_F(PrintDialogTest, RestorePrefersTheStoredValues) {
  ASSERT_EQ(run({"--settings", settings_, "--choose", "OVPrintMode=Hold"}).status, ExitStatus::kSuccess);
  // The file starts this run with "Hold", but choosing "Print" puts the new value into the panel's
  // dictionary at once. --restore reads that dictionary and not the file again, so "Print" stays.
  const RunResult r = run({"--settings", settings_, "--choose", "OVPrintMode=Print", "--restore", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("OVPrintMode: pop-up Print"));
}

// ------------------------------------------------------------ save and Print

TEST_F(PrintDialogTest, SaveTimeAlertIsReportedAndTheRunGoesOn) {
  const RunResult r = run({"--click", "OVJobAccount", "--save", "--show"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess);
  // Compared whole, so the alert must be the only message. It is no refusal either: the panel
  // corrects itself by switching job accounting off and the run ends with success.
  EXPECT_EQ(r.err, "alert: The user name is empty: job accounting is switched off.\n");
  EXPECT_THAT(r.out, HasSubstr("OVJobAccount: check box \"Job Accounting\" off"));
}

TEST_F(PrintDialogTest, RefusedPrintPrintsNothingAndStillSavesTheSettings) {
  const std::string output = (dir_ / "job.prn").string();
  // The click without a name makes shouldPrint refuse. Neither the option list nor the output file
  // may then appear, yet the panel stored its values before it refused, so its dictionary is found
  // in the saved settings.
  const RunResult r = run({"--settings", settings_, "--click", "OVJobAccount", "--print", kSample, "--dump-options",
                           "--filter", QX_TARNFILTER, "--output", output});
  EXPECT_EQ(r.status, ExitStatus::kPrintRefused);
  EXPECT_THAT(r.err, HasSubstr("alert: Enter a user name for job accounting.\n"));
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(fs::exists(output));
  EXPECT_THAT(ReadFile(settings_), HasSubstr("org.qx210.tests.TestPanel"));
}

TEST_F(PrintDialogTest, DumpOptionsListsSettingsAndPrintingSystemEntries) {
  const RunResult r = run({"--click", "OVJobAccount", "--type", "UserName=abc", "--print", kSample, "--title", "My Job",
                           "--copies", "3", "--border", "--dump-options"});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  EXPECT_THAT(r.out, HasSubstr("\nOVJobAccount=True\n"));
  // The name as two hex digits per byte: a is 61, b is 62 and c is 63, which gives 616263 for
  // "abc".
  EXPECT_THAT(r.out, HasSubstr("\norvanta.printers.QX210.userName=616263\n"));
  EXPECT_THAT(r.out, HasSubstr("com.apple.print.JobInfo.PMJobName=My Job\n"));
  EXPECT_THAT(r.out, HasSubstr("com.apple.print.JobInfo.PMJobOwner=" + CFStringToStdString(NSUserName()) + "\n"));
  EXPECT_THAT(r.out, HasSubstr("com.apple.print.PrintSettings.PMCopies..n.=3\n"));
  EXPECT_THAT(r.out, HasSubstr("com.apple.print.PrintSettings.PMBorder..b.=true\n"));
  // The panel's dictionary is a nested value for its own use; only the flat copies that
  // shouldPrint makes belong in the job's options.
  EXPECT_THAT(r.out, Not(HasSubstr("org.qx210.tests.TestPanel")));
}

// The key is there (a line of its own), its value hidden: the dialog's hex
// key with --filter, job-password with --queue (printdialog_queue.sh).
TEST_F(PrintDialogTest, DumpOptionsHidesTheKey) {
  const RunResult secure = run({"--choose", "OVPrintMode=Secure", "--type", "SecurePass=1234", "--print", kSample,
                                "--dump-options", "--filter", QX_TARNFILTER, "--output", (dir_ / "job.prn").string()});
  ASSERT_EQ(secure.status, ExitStatus::kSuccess) << secure.err;
  EXPECT_THAT(secure.out, HasSubstr("\norvanta.printers.QX210.secureKey=****\n"));
  // 31323334 is the hex form of "1234". The list must not show it, while the filter still has to
  // receive it: the job file checked next holds the key in plain form.
  EXPECT_THAT(secure.out, Not(HasSubstr("31323334")));
  EXPECT_THAT(ReadFile(dir_ / "job.prn"), HasSubstr("@PJL SET HOLDKEY = \"1234\"\n"));
  // Without a key the line is still listed, with nothing behind the equals sign. Asterisks there
  // would wrongly suggest that a key was set.
  const RunResult none = run({"--print", kSample, "--dump-options"});
  ASSERT_EQ(none.status, ExitStatus::kSuccess) << none.err;
  EXPECT_THAT(none.out, HasSubstr("\norvanta.printers.QX210.secureKey=\n"));
}

TEST_F(PrintDialogTest, FilterWritesTheCredentialAndHoldLines) {
  const std::string output = (dir_ / "job.prn").string();
  { std::ofstream(output) << "an older job"; }
  // An older job with wider permissions is put in the way, so the run has to replace its content
  // and also narrow the mode to 0600.
  fs::permissions(output, fs::perms(0644));
  const RunResult r = run({"--click", "OVJobAccount", "--type", "UserName=abc", "--choose", "OVPrintMode=Secure",
                           "--type", "SecurePass=1234", "--print", kSample, "--title", "Dialog \"Job\"", "--filter",
                           QX_TARNFILTER, "--output", output});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  const std::string stream = ReadFile(output);
  // PJL puts the name between double quotes, so those inside the title are turned into single
  // ones; left as they are, they would end the value early.
  EXPECT_THAT(stream, HasSubstr("@PJL JOB NAME = \"Dialog 'Job'\"\n"));
  // One string for both lines, so they must follow each other directly and in this order. The hold
  // lines below are checked in the same way.
  EXPECT_THAT(stream, HasSubstr("@PJL SET LJOBCREDUSERNAME = \"abc\"\n@PJL SET OVPUSERNAME = \"abc\"\n"));
  EXPECT_THAT(stream, HasSubstr("@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"1234\"\n"));
  // A line of the sample itself, which shows that the job's content follows the added commands.
  EXPECT_THAT(stream, HasSubstr("(QX210 sample job) 72 700 qxline"));
  struct stat info {};
  ASSERT_EQ(stat(output.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PrintDialogTest, FilterGetsTheSpoolersArgumentsAndEnvironment) {
  const std::string output = (dir_ / "arguments").string();
  const RunResult r = run({"--printer", "Office", "--print", kSample, "--title", "My Job", "--copies", "2", "--filter",
                           QX_FILTER_ARGUMENTS, "--output", output});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  std::istringstream lines(ReadFile(output));
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) {
    got.push_back(line);
  }
  ASSERT_EQ(got.size(), 9u);
  EXPECT_EQ(got[0], "Office");
  EXPECT_EQ(got[1], "1");
  EXPECT_EQ(got[2], CFStringToStdString(NSUserName()));
  EXPECT_EQ(got[3], "My Job");
  EXPECT_EQ(got[4], "2");
  EXPECT_THAT(got[5], HasSubstr("com.apple.print.JobInfo.PMJobName=My\\ Job"));
  EXPECT_EQ(got[6], kSample);
  EXPECT_EQ(got[7], "PRINTER=Office");
  EXPECT_EQ(got[8], "PPD=" + kPPD);
}

// The filter's output passes through the dialog, which sees a write that
// fails there.
TEST_F(PrintDialogTest, OutputThatCannotBeWrittenIsADeliveryFailure) {
  // Linux lets this device be opened and then fails each write with "No space left on device", so
  // the error arises while the output is passed on and not when it is opened.
  const RunResult r = run({"--print", kSample, "--filter", QX_TARNFILTER, "--output", "/dev/full"});
  EXPECT_EQ(r.status, ExitStatus::kDeliveryFailed);
  EXPECT_THAT(r.err, HasSubstr("cannot write the filter's output to /dev/full: No space left on device"));
  // The target must still be the character device with its usual mode: an output that is no
  // regular file may be neither replaced nor made private like the job files above.
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0666u);
}

TEST_F(PrintDialogTest, FailingFilterIsADeliveryFailure) {
  // This program writes nothing and exits with 1, so the exit status is the only sign of failure
  // the dialog gets.
  const RunResult r = run({"--print", kSample, "--filter", "/bin/false", "--output", (dir_ / "out").string()});
  EXPECT_EQ(r.status, ExitStatus::kDeliveryFailed);
  EXPECT_THAT(r.err, HasSubstr("the filter /bin/false exited with status 1"));
}

struct UnsavedCase {
  const char* name;
  std::vector<std::string> arguments;
  ExitStatus status;
};

void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }

class UnsavedSettings : public PrintDialogTest, public testing::WithParamInterface<UnsavedCase> {};

// A settings file that cannot be made (its folder is missing) is told; a
// refused or failed Print still reports that nothing was printed.
TEST_P(UnsavedSettings, KeepThePrintsStatus) {
  // The folder "missing" is not created by the fixture, so the settings can be neither read nor
  // saved. A file that does not exist yet is no error at the start, so the run proceeds and the
  // trouble shows only at the save.
  std::vector<std::string> arguments = {"--settings", (dir_ / "missing" / "settings.plist").string()};
  arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  const RunResult r = run(arguments);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_THAT(r.err, HasSubstr("the settings were not saved"));
}

// The status has a ranking. Without a Print, or after a successful one, the failed save decides
// and gives kNotWritten. After a refused or failed Print that status stays, since a caller must
// learn first that nothing was printed; the unsaved settings are then told only as a message.
INSTANTIATE_TEST_SUITE_P(
    Print, UnsavedSettings,
    testing::Values(UnsavedCase{"NoPrint", {"--show"}, ExitStatus::kNotWritten},
                    UnsavedCase{"Printed", {"--print", kSample, "--dump-options"}, ExitStatus::kNotWritten},
                    UnsavedCase{"Refused", {"--click", "OVJobAccount", "--print", kSample}, ExitStatus::kPrintRefused},
                    UnsavedCase{
                        "FilterFailed", {"--print", kSample, "--filter", "/bin/false"}, ExitStatus::kDeliveryFailed}),
    [](const testing::TestParamInfo<UnsavedCase>& info) { return info.param.name; });

// ------------------------------------------------------------ bad input

struct BadInputCase {
  const char* name;
  std::vector<std::string> arguments;
  ExitStatus status;
  // A part of the expected message, enough to tell which check stopped the run, as many cases
  // share a status.
  const char* message;
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public PrintDialogTest, public testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, StopsWithItsStatusAndLeavesTheSettingsAlone) {
  const BadInputCase& c = GetParam();
  ASSERT_EQ(run({"--settings", settings_, "--choose", "OVPrintMode=Hold"}).status, ExitStatus::kSuccess);
  const std::string before = ReadFile(settings_);
  struct stat old {};
  ASSERT_EQ(stat(settings_.c_str(), &old), 0);

  // The click stands before the bad argument on purpose. Had the run gone on to save, job
  // accounting would be on in the file, so the unchanged content shows that the valid action left
  // no trace either.
  std::vector<std::string> arguments = {"--settings", settings_, "--click", "OVJobAccount"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const RunResult r = run(arguments);
  EXPECT_EQ(r.status, c.status);
  EXPECT_THAT(r.err, HasSubstr(c.message));
  EXPECT_EQ(r.out, "");
  struct stat now {};
  ASSERT_EQ(stat(settings_.c_str(), &now), 0);
  // Catches what comparing the content alone would miss: a file replaced by one with the same
  // bytes.
  EXPECT_EQ(now.st_ino, old.st_ino);
  EXPECT_EQ(ReadFile(settings_), before);
}

// The status tells the kind of mistake. kUsage is for arguments that are malformed by themselves,
// such as zero copies or the byte 0xff, which does not occur in UTF-8. kUnknownName is for
// well-formed names that the panel, the PPD or the paper list does not have, or that fit another
// kind of control. kMissingInput is for paths that cannot be used, among them a snapshot folder
// below sample.ps, which is a file and cannot hold one.
INSTANTIATE_TEST_SUITE_P(
    Host, BadInput,
    testing::Values(
        BadInputCase{"UnknownOption", {"--colour", "red"}, ExitStatus::kUsage, "unknown option --colour"},
        BadInputCase{"StrayArgument", {"job.ps"}, ExitStatus::kUsage, "unexpected argument job.ps"},
        BadInputCase{"ActionWithoutValue", {"--click"}, ExitStatus::kUsage, "--click needs a value"},
        BadInputCase{"ChooseWithoutChoice", {"--choose", "OVPrintMode"}, ExitStatus::kUsage, "takes KEY=VALUE"},
        BadInputCase{"TextThatIsNotUTF8", {"--type", "UserName=a\xff"}, ExitStatus::kUsage, "the text is not UTF-8"},
        BadInputCase{"ZeroCopies", {"--print", kSample, "--copies", "0"}, ExitStatus::kUsage, "--copies takes"},
        BadInputCase{"UnknownAppearance", {"--appearance", "blue"}, ExitStatus::kUsage, "dark or light"},
        BadInputCase{"LanguageThatIsNoLanguage", {"--language", "../ja"}, ExitStatus::kUsage, "--language takes"},
        BadInputCase{"SnapshotFolderUnderAFile",
                     {"--snapshot", kSample + "/pictures"},
                     ExitStatus::kMissingInput,
                     "cannot make the snapshot folder"},
        BadInputCase{"SnapshotWithoutFolder", {"--snapshot", ""}, ExitStatus::kUsage, "--snapshot needs a folder"},
        BadInputCase{"PaperWithoutName", {"--paper", ""}, ExitStatus::kUsage, "--paper needs a paper name"},
        BadInputCase{"PrintOptionWithoutPrint", {"--dump-options"}, ExitStatus::kUsage, "go with --print"},
        BadInputCase{
            "UnknownKey", {"--click", "OVColour"}, ExitStatus::kUnknownName, "no panel has a control OVColour"},
        BadInputCase{"ClickOnAPopUp", {"--click", "OVPrintMode"}, ExitStatus::kUnknownName, "not a check box"},
        BadInputCase{"TypeIntoACheckBox", {"--type", "OVJobAccount=x"}, ExitStatus::kUnknownName, "not a text field"},
        BadInputCase{"UnknownChoice", {"--choose", "OVPrintMode=Loud"}, ExitStatus::kUnknownName, "no such choice"},
        BadInputCase{"UnknownPPDOption",
                     {"--ppd-option", "OVColour=Red"},
                     ExitStatus::kUnknownName,
                     "the PPD has no option OVColour"},
        BadInputCase{
            "UnknownPPDChoice", {"--ppd-option", "OVPrintMode=Loud"}, ExitStatus::kUnknownName, "has no choice Loud"},
        BadInputCase{"UnknownPaper", {"--paper", "A0"}, ExitStatus::kUnknownName, "no such paper"},
        BadInputCase{"MissingJob",
                     {"--print", "/nonexistent/job.ps"},
                     ExitStatus::kMissingInput,
                     "cannot read the job /nonexistent/job.ps"},
        BadInputCase{"JobIsAFolder", {"--print", "/tmp"}, ExitStatus::kMissingInput, "cannot read the job /tmp"},
        BadInputCase{"MissingPPD",
                     {"--ppd", "/nonexistent/QX210.ppd"},
                     ExitStatus::kMissingInput,
                     "cannot open the PPD /nonexistent/QX210.ppd"},
        BadInputCase{"NotAPPD",
                     {"--ppd", QX_SOURCE_DIR "/examples/sample.ps"},
                     ExitStatus::kMissingInput,
                     "cannot open the PPD"},
        BadInputCase{"MissingPluginFolder",
                     {"--plugins", "/nonexistent"},
                     ExitStatus::kMissingInput,
                     "no plug-in folder /nonexistent"},
        BadInputCase{"FilterThatCannotRun",
                     {"--print", kSample, "--filter", "/nonexistent/tarnfilter"},
                     ExitStatus::kMissingInput,
                     "cannot run the filter"}),
    [](const testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

TEST_F(PrintDialogTest, ChoiceAimedAtAFieldIsNotEchoed) {
  // Digits meant for --type may end up behind --choose. The message names the control but must
  // leave the value out, since it may be a key.
  const RunResult r = run({"--settings", settings_, "--choose", "SecurePass=4711"});
  EXPECT_EQ(r.status, ExitStatus::kUnknownName);
  EXPECT_THAT(r.err, HasSubstr("--choose SecurePass: not a pop-up button"));
  EXPECT_THAT(r.err, Not(HasSubstr("4711")));
}

struct UnreadableCase {
  const char* name;
  // A std::string and not a char pointer, because one case has a NUL in the middle; its literal
  // carries the s suffix so that the text does not end there.
  std::string content;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// Settings whose nested string holds a NUL, which no representation could
// hold at the end of the run.
const std::string kNulInString =
    "<plist version=\"1.0\"><dict><key>PMSettings</key><dict><key>QX210</key><dict><key>UserName</key>"
    "<string>a\0b</string></dict></dict><key>PMLockedKeys</key><array/></dict></plist>"s;

class UnreadableSettings : public PrintDialogTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSettings, StopBeforeAnyPanelAndStayAsTheyWere) {
  { std::ofstream(settings_, std::ios::binary) << GetParam().content; }
  // A save would have made the file private, so finding 0644 afterwards shows that it was not
  // written again, even with equal content.
  fs::permissions(settings_, fs::perms(0644));
  const RunResult r = run({"--settings", settings_, "--click", "OVJobAccount", "--print", kSample, "--dump-options"});
  EXPECT_EQ(r.status, ExitStatus::kUnreadableSettings);
  EXPECT_THAT(r.err, HasSubstr("does not hold print settings"));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(settings_), GetParam().content);
  EXPECT_EQ(fs::status(settings_).permissions() & fs::perms::all, fs::perms(0644));
}

// The cases fail at different depths: no content, text that is no property list, a valid list
// whose top is an array instead of a dictionary, a proper structure with a string that cannot be
// kept, and a file that breaks off within a key.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableSettings,
    testing::Values(UnreadableCase{"Empty", ""}, UnreadableCase{"NotAPropertyList", "OVJobAccount=True\n"},
                    UnreadableCase{"AnotherPropertyList",
                                   "<plist version=\"1.0\"><array><string>x</string></array>"
                                   "</plist>"},
                    UnreadableCase{"StringHoldingANul", kNulInString},
                    UnreadableCase{"CutShort", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>PMSettings"}),
    [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

struct NotAFileCase {
  const char* name;
  // Makes the thing at path; answers the path to name as the settings.
  std::string (*make)(const fs::path& dir);
  // Follows the path directly in the message, hence the leading space; the test joins the two
  // before it looks for them.
  const char* message;
};

void PrintTo(const NotAFileCase& c, std::ostream* os) { *os << c.name; }

std::string MakeFIFO(const fs::path& dir) {
  const fs::path path = dir / "fifo";
  // An empty answer stands for failure, and the test stops on it before it runs the dialog.
  return mkfifo(path.c_str(), 0600) == 0 ? path.string() : "";
}
std::string MakeFolder(const fs::path& dir) {
  fs::create_directory(dir / "folder");
  return (dir / "folder").string();
}
// Ignores the folder, so the fixture's folder stays empty for this case. The device delivers bytes
// without end, so a run that tried to read it to its end would not finish.
std::string Device(const fs::path&) { return "/dev/zero"; }
std::string MakeTooBig(const fs::path& dir) {
  const fs::path path = dir / "big.plist";
  // One byte over the limit, the smallest size to be refused. The stream is a temporary, so the
  // file is complete and closed before its path is returned.
  std::ofstream(path, std::ios::binary) << std::string(printdialog::kMaxSettingsFileSize + 1, ' ');
  return path.string();
}

class NotASettingsFile : public PrintDialogTest, public testing::WithParamInterface<NotAFileCase> {};

// Opened without waiting for a writer, never read, and left as it was.
TEST_P(NotASettingsFile, IsRefusedUnread) {
  const std::string path = GetParam().make(dir_);
  ASSERT_FALSE(path.empty());
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  // A click and a Print are given as well, so that the empty output shows the run stopped before
  // acting on either of them.
  const RunResult r = run({"--settings", path, "--click", "OVJobAccount", "--print", kSample, "--dump-options"});
  EXPECT_EQ(r.status, ExitStatus::kUnreadableSettings);
  EXPECT_THAT(r.err, HasSubstr(path + GetParam().message));
  EXPECT_EQ(r.out, "");
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_size, before.st_size);
  // Counts what lies in the test folder: one entry when the case made its object there, none for
  // the device. A temporary file left by an attempted save would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()),
            path.starts_with(dir_.string()) ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Files, NotASettingsFile,
                         testing::Values(NotAFileCase{"FIFO", MakeFIFO, " is not a regular file"},
                                         NotAFileCase{"Device", Device, " is not a regular file"},
                                         NotAFileCase{"Folder", MakeFolder, " is not a regular file"},
                                         NotAFileCase{"OverOneMiB", MakeTooBig, " is over 1 MiB"}),
                         [](const testing::TestParamInfo<NotAFileCase>& info) { return info.param.name; });

TEST_F(PrintDialogTest, SettingsFileOfOneMiBIsRead) {
  // Exactly the limit, the counterpart to the file one byte larger. Both end with the same status,
  // so the message decides: blanks are no settings, but to say so the run must have got past the
  // size check and read them.
  std::ofstream(settings_, std::ios::binary) << std::string(printdialog::kMaxSettingsFileSize, ' ');
  const RunResult r = run({"--settings", settings_});
  EXPECT_EQ(r.status, ExitStatus::kUnreadableSettings);
  EXPECT_THAT(r.err, HasSubstr("does not hold print settings"));
}

// Entries of the file that are not the settings' own, of every
// property-list type, come back as they were, written in the file's form;
// so do entries of the settings that the run left alone.
TEST_F(PrintDialogTest, EntriesTheDialogDoesNotKnowAreWrittenBackByteForByte) {
  // Lets the program write the file first, so that the additions below go into its own layout,
  // with its tabs and line breaks. The comparison is by bytes, so the inserted text has to follow
  // that form too.
  ASSERT_EQ(run({"--settings", settings_, "--choose", "OVPrintMode=Hold"}).status, ExitStatus::kSuccess);
  const std::string other =
      "\t<key>com.example.printing.history</key>\n"
      "\t<dict>\n"
      "\t\t<key>last</key>\n"
      "\t\t<date>2024-05-06T07:08:09Z</date>\n"
      "\t\t<key>bytes</key>\n"
      "\t\t<data>\n"
      "\t\tAAECAwQF\n"
      "\t\t</data>\n"
      "\t\t<key>count</key>\n"
      "\t\t<integer>42</integer>\n"
      "\t\t<key>ratio</key>\n"
      "\t\t<real>0.5</real>\n"
      "\t\t<key>on</key>\n"
      "\t\t<false/>\n"
      "\t\t<key>names</key>\n"
      "\t\t<array>\n"
      "\t\t\t<string>a &amp; b</string>\n"
      "\t\t</array>\n"
      "\t</dict>\n"
      "\t<key>zz.note</key>\n"
      "\t<string>kept</string>\n";
  // And one among the print settings: a date, which the settings' values
  // cannot hold, left as it was.
  const std::string inSettings =
      "\t<key>PMSettings</key>\n"
      "\t<dict>\n"
      "\t\t<key>com.example.lastUsed</key>\n"
      "\t\t<date>2024-05-06T07:08:09Z</date>\n";
  std::string text = ReadFile(settings_);
  // The closing tags of the outermost dictionary. Searching from the end for both tags together
  // cannot hit a nested dictionary, as only the outermost one is followed by the end of the list.
  const size_t end = text.rfind("</dict>\n</plist>");
  ASSERT_NE(end, std::string::npos);
  text.insert(end, other);
  const std::string settingsStart = "\t<key>PMSettings</key>\n\t<dict>\n";
  const size_t start = text.find(settingsStart);
  ASSERT_NE(start, std::string::npos);
  // Swaps the opening of the PMSettings dictionary for the same opening plus the date, which makes
  // the date its first entry. The mode stored by the first run stays behind it.
  text.replace(start, settingsStart.size(), inSettings);
  std::ofstream(settings_, std::ios::binary | std::ios::trunc) << text;

  const RunResult r = run({"--settings", settings_, "--choose", "OVPrintMode=Print", "--print", kSample});
  ASSERT_EQ(r.status, ExitStatus::kSuccess) << r.err;
  const std::string written = ReadFile(settings_);
  EXPECT_THAT(written, HasSubstr(other));
  EXPECT_THAT(written, HasSubstr(inSettings));
  // The other half of the check: the run did change and save the file, so the foreign entries
  // survived a real rewrite and not merely an untouched file.
  EXPECT_THAT(written, HasSubstr("<string>Print</string>"));
  EXPECT_THAT(written, Not(HasSubstr("<string>Hold</string>")));
}

// The exit statuses are one list, which --help is written from; the manual
// page and the README give the same list.
TEST(ExitStatuses, TheManualPageAndTheREADMEListThemAsTheProgramDoes) {
  std::string man = ReadFile(QX_SOURCE_DIR "/printdialog/man/printdialog.1");
  const std::string readme = ReadFile(QX_SOURCE_DIR "/README.md");
  const std::string usage = printdialog::UsageText();
  const size_t section = man.find(".SH EXIT STATUS\n");
  ASSERT_NE(section, std::string::npos);
  // Cuts out the one section, up to the next heading. The search starts one character further on,
  // as it would otherwise find the section's own heading again.
  man = man.substr(section, man.find(".SH ", section + 1) - section);
  // Reduces each run of blanks and line breaks to one space, so that the texts can be compared
  // however their lines are wrapped: a tag on one line and its meaning on the next become one
  // phrase.
  auto joined = [](std::string text) {
    std::string words;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
      words += (words.empty() ? "" : " ") + word;
    }
    return words;
  };
  for (const printdialog::ExitStatusRow& row : printdialog::kExitStatusRows) {
    const std::string number = std::to_string(static_cast<int>(row.status));
    std::string meaning(row.meaning);
    // The manual page starts each meaning with a capital letter; the README and the usage text use
    // the row as it stands.
    meaning[0] = static_cast<char>(std::toupper(meaning[0]));
    EXPECT_THAT(joined(man), HasSubstr(".TP .B " + number + " " + meaning + ". ")) << number;
    // The README is not joined, so each row must stand there as one table line, character for
    // character.
    EXPECT_THAT(readme, HasSubstr("| " + number + " | " + std::string(row.meaning) + " |\n")) << number;
    // The blanks on both sides keep a number from matching inside a longer one, such as 1 within
    // 11.
    EXPECT_THAT(joined(usage), HasSubstr(" " + number + " " + std::string(row.meaning) + " ")) << number;
  }
  EXPECT_THAT(joined(man), HasSubstr(".PP " + std::string(printdialog::kExitStatusNote)));
  EXPECT_THAT(readme, HasSubstr(std::string(printdialog::kExitStatusNote)));
}

// ------------------------------------------------------------ pieces

TEST(JobOptionsEncoding, ReadsBackThroughCupsParseOptions) {
  printdialog::JobOptions options;
  // Holds the characters that mean something to the option parser: blanks, both kinds of quotes
  // and a backslash. CUPS' own parser is the judge, so the test fixes what is read back and not
  // how it was escaped.
  options.add("com.apple.print.JobInfo.PMJobName", "My \"quoted\" 'job' \\ here");
  options.add("OVJobAccount", "True");
  options.add("empty", "");
  const std::string encoded = printdialog::EncodeJobOptions(options);
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(encoded.c_str(), 0, &parsed);
  // Three and not two: an option with an empty value must come back as an option of its own. The
  // count also shows that no blank split the title into further options.
  ASSERT_EQ(count, 3) << encoded;
  EXPECT_STREQ(cupsGetOption("com.apple.print.JobInfo.PMJobName", count, parsed), "My \"quoted\" 'job' \\ here");
  EXPECT_STREQ(cupsGetOption("OVJobAccount", count, parsed), "True");
  EXPECT_STREQ(cupsGetOption("empty", count, parsed), "");
  cupsFreeOptions(count, parsed);
}

struct QueueOptionsCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> options;
  int copies;
  // The complete expected result, in any order; an option that is not listed here must not reach
  // the queue.
  std::vector<std::pair<std::string, std::string>> queued;
};

void PrintTo(const QueueOptionsCase& c, std::ostream* os) { *os << c.name; }

class QueueOptions : public testing::TestWithParam<QueueOptionsCase> {};

// The options a queue gets: the dialog's key as job-password in the mode
// Secure only, never its hex option; everything else as it is.
TEST_P(QueueOptions, CarryTheKeyAsJobPasswordInModeSecureOnly) {
  const QueueOptionsCase& c = GetParam();
  printdialog::JobOptions options;
  for (const auto& [name, value] : c.options) {
    options.add(name, value);
  }
  printdialog::PrintRequest request;
  request.copies = c.copies;
  printdialog::JobOptions queued;
  printdialog::MakeQueueJobOptions(options, request, queued);
  std::vector<std::pair<std::string, std::string>> got;
  for (int i = 0; i < queued.count(); ++i) {
    got.emplace_back(queued.options()[i].name, queued.options()[i].value);
  }
  // Both lists are sorted before they are compared, as the order of the options is not part of
  // what is tested. Comparing whole lists also catches extra options and duplicates.
  std::sort(got.begin(), got.end());
  std::vector<std::pair<std::string, std::string>> wanted = c.queued;
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(got, wanted);
}

// The same option names that TestPanel::shouldPrint writes; the two have to stay equal for these
// cases to describe what the panel really hands over.
constexpr const char* kKeyOption = "orvanta.printers.QX210.secureKey";
constexpr const char* kUserOption = "orvanta.printers.QX210.userName";

// In mode "Secure" the hex digits are read in pairs: 31 32 33 34 gives "1234". The seven digits
// 3132333 do not pair up, so no job-password is made, and an empty key gives none either. Upper
// and lower case do not matter in names or in the mode. A job-password that was already among the
// options is dropped, so the queue gets only one made from the dialog's key. One copy adds no
// option, while three add copies=3.
INSTANTIATE_TEST_SUITE_P(
    Modes, QueueOptions,
    testing::Values(
        QueueOptionsCase{"Secure",
                         {{"OVPrintMode", "Secure"}, {kKeyOption, "31323334"}, {kUserOption, "616263"}},
                         1,
                         {{"OVPrintMode", "Secure"}, {"job-password", "1234"}, {kUserOption, "616263"}}},
        QueueOptionsCase{"SecureWithCopies",
                         {{"OVPrintMode", "Secure"}, {kKeyOption, "34333231"}},
                         3,
                         {{"OVPrintMode", "Secure"}, {"job-password", "4321"}, {"copies", "3"}}},
        QueueOptionsCase{"ModeCaseIgnored",
                         {{"ovprintmode", "secure"}, {"Orvanta.Printers.QX210.SecureKey", "31323334"}},
                         1,
                         {{"ovprintmode", "secure"}, {"job-password", "1234"}}},
        QueueOptionsCase{"Print", {{"OVPrintMode", "Print"}, {kKeyOption, "31323334"}}, 1, {{"OVPrintMode", "Print"}}},
        QueueOptionsCase{"Hold", {{"OVPrintMode", "Hold"}, {kKeyOption, "31323334"}}, 1, {{"OVPrintMode", "Hold"}}},
        QueueOptionsCase{"NoMode", {{kKeyOption, "31323334"}}, 1, {}},
        QueueOptionsCase{
            "SecureWithoutKey", {{"OVPrintMode", "Secure"}, {kKeyOption, ""}}, 1, {{"OVPrintMode", "Secure"}}},
        QueueOptionsCase{
            "SecureKeyNotHex", {{"OVPrintMode", "Secure"}, {kKeyOption, "3132333"}}, 1, {{"OVPrintMode", "Secure"}}},
        QueueOptionsCase{"OwnJobPasswordDropped",
                         {{"OVPrintMode", "Print"}, {"job-password", "9999"}},
                         1,
                         {{"OVPrintMode", "Print"}}}),
    [](const testing::TestParamInfo<QueueOptionsCase>& info) { return info.param.name; });

TEST(DefaultPluginDirectory, PrefersTheBuiltBundlesBesideTheProgram) {
  // The process number in the name keeps test programs that run at the same time out of each
  // other's folders.
  const fs::path root = fs::temp_directory_path() / ("qx-plugin-dirs-" + std::to_string(getpid()));
  fs::create_directories(root / "build" / "dialog");
  const fs::path program = root / "build" / "dialog" / "printdialog";
  const fs::path installed = "../lib/qx210/plugins";
  // No built bundles exist yet, so the installed path is taken, relative to the program's folder:
  // build/dialog and ../lib/qx210/plugins give build/lib/qx210/plugins. Paths are compared part by
  // part, so the answer must come without the "..".
  EXPECT_EQ(printdialog::DefaultPluginDirectory(program, installed), root / "build" / "lib" / "qx210" / "plugins");
  // A bundle in the build's plugins folder is the one thing that changes between the two calls, so
  // it alone must turn the answer.
  fs::create_directories(root / "build" / "plugins" / "jobaccount-panel.plugin");
  EXPECT_EQ(printdialog::DefaultPluginDirectory(program, installed), root / "build" / "plugins");
  fs::remove_all(root);
}

TEST(BundleLayout, HoldsInfoModuleNibAndLocalizations) {
  // The names checked here tie the bundle together: TestPanel::init loads the nib as TestPDE,
  // Info.plist names the module file, and the class it names has to be the one the module
  // registers under "TestPDEPlugIn_Test".
  const fs::path bundle = kPlugins + "/test-panel.plugin";
  EXPECT_TRUE(fs::is_regular_file(bundle / "test-panel.so"));
  EXPECT_TRUE(fs::is_regular_file(bundle / "Resources" / "TestPDE.nib"));
  EXPECT_TRUE(fs::is_regular_file(bundle / "Resources" / "en.lproj" / "Localizable.strings"));
  const std::string info = ReadFile(bundle / "Info.plist");
  EXPECT_THAT(info, HasSubstr("<string>test-panel</string>"));
  EXPECT_THAT(info, HasSubstr("<string>TestPDEPlugIn_Test</string>"));
  EXPECT_THAT(info, HasSubstr("<string>test-panel.so</string>"));
}

}  // namespace
