// printdialog --snapshot with both bundles: each panel's picture as it
// stands at that point of the run, in the language and the appearance of the
// run; real SVG that xmllint takes and rsvg-convert renders to a picture of
// the declared size that is more than its background. The SVG holds the
// texts and the states the run set, escaped for XML, and never the secure
// key.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qxtest/Picture.h"
#include "qxtest/PPD.h"
#include "qxtest/RunProgram.h"

namespace {

namespace fs = std::filesystem;

using qxtest::Brightness;
using qxtest::DeclaredSize;
using qxtest::Picture;
using qxtest::PixelsUnlike;
using qxtest::ReadPNG;

// A file that is missing or cannot be opened gives an empty string rather than an error, which the
// test relies on for its "no picture" check.
std::string Read(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// The program's run, its standard error in its output.
qxtest::ProgramRun RunLogged(const std::vector<std::string>& arguments) {
  return qxtest::RunProgram(arguments, {}, qxtest::Errors::kInOutput);
}

// One run of printdialog and the SVG files it has to leave behind. The files list must be
// complete, because the test compares its length with the number of SVG files found, so a run that
// writes one more picture needs one more entry.
struct SnapshotCase {
  const char* name;
  std::string environment;  // the one variable besides PATH, for env -i
  std::vector<std::string> arguments;
  // file -> what it must hold and must not.
  struct File {
    const char* name;
    std::vector<std::string> holds;
    std::vector<std::string> lacks;
    // Expected darkness of the background, checked on a rendered pixel and so independent of the
    // colour strings in holds.
    bool dark;
  };
  std::vector<File> files;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name in
// failure messages, not as raw bytes.
void PrintTo(const SnapshotCase& c, std::ostream* out) { *out << c.name; }

// Stands for the pictures folder in the argument lists. The real path depends on the process and
// the case, so it is not known when the table is built; RunDialog puts it in.
const char kSnapshotFolder[] = "@DIR@";

// Arguments are carried out in order, so a snapshot shows only what came before it: in the last
// case the picture numbered 1 has the check box off, and the one numbered 2, taken after the
// click, has it on. In the first case the typed <&"> must arrive as &lt;&amp;&gt;, and the key
// 1234 as four bullets, written here as the UTF-8 bytes E2 80 A2 each.
const SnapshotCase kCases[] = {
    // The entry rules keep the '"' out of the user name; "<&>" stays text.
    {"EnglishLightWithEveryValueSet",
     "LANG=C",
     {"--click", "OVJobAccount", "--clear", "UserName", "--type", "UserName=<&\">", "--type", "SectionName=Sales",
      "--choose", "OVPrintMode=Secure", "--type", "SecurePass=1234", "--snapshot", kSnapshotFolder},
     {{"jobaccount-panel.svg",
       {">Job Accounting</text>", "class=\"checkbox\" data-state=\"on\" data-enabled=\"true\"",
        ">Job accounting</text>",
        "fill=\"#000000\" font-size=\"13\" text-anchor=\"start\" xml:space=\"preserve\">User name:</text>",
        "class=\"field\" data-enabled=\"true\"", ">&lt;&amp;&gt;</text>", ">Sales</text>",
        "<tspan font-weight=\"bold\">User name:</tspan> &lt;&amp;&gt;</text>",
        "<tspan font-weight=\"bold\">Job accounting:</tspan> On</text>", "fill=\"#ececec\""},
       {"<&", "&\""},
       false},
      {"security-panel.svg",
       {">Secure Print</text>", "class=\"popup\" data-enabled=\"true\"", "class=\"secure-field\" data-enabled=\"true\"",
        ">\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2</text>", ">Secure print key:</text>",
        "class=\"checkbox\" data-state=\"off\" data-enabled=\"true\"",
        "<tspan font-weight=\"bold\">Print mode:</tspan> Secure Print</text>"},
       {"1234"},
       false}}},
    {"JapaneseDarkWithJobAccountingOffAndAHeldJob",
     "LANG=ja_JP.UTF-8",
     {"--appearance", "dark", "--choose", "OVPrintMode=Hold", "--click", "OVDuplicateJob", "--snapshot",
      kSnapshotFolder},
     {{"jobaccount-panel.svg",
       {">部門管理</text>", "class=\"checkbox\" data-state=\"off\"", "class=\"field\" data-enabled=\"false\"",
        "fill=\"#808080\" font-size=\"13\" text-anchor=\"start\" xml:space=\"preserve\">ユーザー名:</text>",
        "fill=\"#808080\" font-size=\"13\" text-anchor=\"start\" xml:space=\"preserve\">部門名:</text>",
        "<tspan font-weight=\"bold\">部門管理:</tspan> オフ</text>", "fill=\"#2b2b2b\""},
       {"ユーザー名:</tspan>"},
       true},
      {"security-panel.svg",
       {">セキュリティ印刷</text>",
        "fill=\"#ffffff\" font-size=\"13\" text-anchor=\"start\" xml:space=\"preserve\">印刷モード:</text>",
        ">保留</text>", "class=\"secure-field\" data-enabled=\"false\"",
        "class=\"checkbox\" data-state=\"on\" data-enabled=\"true\"", ">重複した保留ジョブを残す</text>",
        "<tspan font-weight=\"bold\">印刷モード:</tspan> 保留</text>"},
       {},
       true}}},
    {"TwoSnapshotsOfOneRunAreNumbered",
     "LANG=C",
     {"--snapshot", kSnapshotFolder, "--click", "OVJobAccount", "--snapshot", kSnapshotFolder},
     {{"jobaccount-panel-1.svg", {"class=\"checkbox\" data-state=\"off\""}, {"data-state=\"on\""}, false},
      {"jobaccount-panel-2.svg", {"class=\"checkbox\" data-state=\"on\""}, {}, false},
      {"security-panel-1.svg", {">Secure Print</text>"}, {}, false},
      {"security-panel-2.svg", {">Secure Print</text>"}, {}, false}}},
};

// Gives each case a folder of its own, named after the process and the case, so that test
// processes running side by side do not delete each other's pictures.
class Snapshots : public testing::TestWithParam<SnapshotCase> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qx-panel-snapshots-" + std::to_string(getpid()) + "-" + GetParam().name);
    // Process ids are reused, so an older run may have left a folder of this name; its pictures
    // would spoil the file count. Removing a folder that does not exist is no error.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // printdialog with the case's environment alone and its arguments, the
  // snapshots into pictures/ (made by printdialog).
  void RunDialog() {
    // env -i starts from an empty environment, so PATH is handed on by hand. The host's own locale
    // variables are dropped with the rest and cannot change the language a case asks for.
    const std::string path = "PATH=" + std::string(std::getenv("PATH"));
    std::vector<std::string> arguments = {"env", "-i", path, GetParam().environment, QX_PRINTDIALOG};
    // The PPD and the plug-in folder come before the case's arguments, which act on the panels.
    arguments.insert(arguments.end(), {"--ppd", qxtest::ShippedPPDPath(), "--plugins", QX_PLUGIN_BUILD_DIR});
    for (const std::string& argument : GetParam().arguments) {
      // Compared as text, not by address, and replaced wherever it occurs, so both snapshots of
      // one run go to the same folder.
      arguments.push_back(argument == kSnapshotFolder ? pictures().string() : argument);
    }
    const qxtest::ProgramRun run = RunLogged(arguments);
    ASSERT_TRUE(run.succeeded()) << testing::PrintToString(arguments) << "\n" << run.output;
  }

  fs::path pictures() const { return dir_ / "pictures"; }

  fs::path dir_;
};

// Checks every expected file in stages: its text, its XML, then its rendered pixels. A stage that
// the next one needs uses ASSERT, the others use EXPECT so that one run reports as many
// differences as possible.
TEST_P(Snapshots, EachPanelIsAPictureOfWhatTheRunSet) {
  RunDialog();
  // The tool paths are fixed at build time; a value that is not an absolute path means that the
  // tool was not found.
  ASSERT_TRUE(fs::path(QX_XMLLINT).is_absolute()) << "xmllint is missing: run scripts/setup (libxml2-utils)";
  ASSERT_TRUE(fs::path(QX_RSVG_CONVERT).is_absolute()) << "rsvg-convert is missing: run scripts/setup (librsvg2-bin)";
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(pictures())) {
    // The comparison adds 0 or 1, so files with another extension are not counted.
    files += entry.path().extension() == ".svg";
  }
  // Finds surplus pictures; a missing one is also caught by name in the loop below.
  EXPECT_EQ(files, GetParam().files.size()) << "other pictures than these were written";
  for (const SnapshotCase::File& file : GetParam().files) {
    SCOPED_TRACE(file.name);
    const fs::path svgPath = pictures() / file.name;
    const std::string svg = Read(svgPath);
    ASSERT_FALSE(svg.empty()) << "no picture " << svgPath;
    for (const std::string& text : file.holds) {
      EXPECT_NE(svg.find(text), std::string::npos) << "missing " << text << " in\n" << svg;
    }
    for (const std::string& text : file.lacks) {
      EXPECT_EQ(svg.find(text), std::string::npos) << "holds " << text << " in\n" << svg;
    }
    // With --noout xmllint does not echo the document, so the output shown on failure is its
    // messages alone.
    const qxtest::ProgramRun lint = RunLogged({QX_XMLLINT, "--noout", svgPath.string()});
    EXPECT_TRUE(lint.succeeded()) << lint.output;

    // Written beside the pictures folder, not into it, under a name such as
    // jobaccount-panel.svg.png.
    const fs::path pngPath = dir_ / (std::string(file.name) + ".png");
    // No size is passed, so the PNG takes its size from the SVG, which the comparison with the
    // declared width and height depends on.
    const qxtest::ProgramRun render = RunLogged({QX_RSVG_CONVERT, "-o", pngPath.string(), svgPath.string()});
    ASSERT_TRUE(render.succeeded()) << render.output;
    std::string error;
    std::optional<Picture> picture = ReadPNG(pngPath, &error);
    ASSERT_TRUE(picture) << "rsvg-convert wrote no PNG: " << error;
    EXPECT_EQ(picture->width, DeclaredSize(svg, "width"));
    EXPECT_EQ(picture->height, DeclaredSize(svg, "height"));
    // The two checks above would also pass for a tiny picture that declares its tiny size; these
    // lower bounds rule that out.
    EXPECT_GE(picture->width, 400u);
    EXPECT_GE(picture->height, 100u);
    // The first pixel serves as the sample of the background, so panels must not draw a control or
    // frame over it.
    const png_byte* corner = picture->pixel(0);
    // Controls, texts and frames cover a fair part of a panel; a blank or
    // nearly blank picture does not.
    EXPECT_GT(static_cast<double>(PixelsUnlike(*picture, corner)) / static_cast<double>(picture->count()), 0.03);
    // Both sides are bool, so a light picture in a dark case fails just as the reverse does. The
    // expected grays lie far from the limit: 2b is 43 and ec is 236.
    EXPECT_EQ(Brightness(corner) < 128, file.dark) << "the background's appearance";
  }
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Runs, Snapshots, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SnapshotCase>& info) { return info.param.name; });

}  // namespace
