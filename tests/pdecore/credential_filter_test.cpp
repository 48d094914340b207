// The credential format agrees with the filter: what the core encodes, the
// built tarnfilter program decodes into the same text in the PJL header.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/Constants.h"
#include "pdecore/CredentialStrings.h"

namespace {

using coretest::Str;

// Runs the filter on a one-page job with the given job options; its
// standard output.
std::string RunFilter(const std::string& program, const std::string& ppdPath, const std::string& options) {
  // A file of its own: the cases may run in parallel processes.
  char job[] = "/tmp/pdecore-credential-job-XXXXXX";
  const int fd = mkstemp(job);
  if (fd < 0) return "";
  close(fd);
  std::ofstream(job, std::ios::binary) << "%!PS-Adobe-3.0\nshowpage\n%%EOF\n";
  // Every part of the command is a path of ours or hexadecimal digits.
  const std::string command =
      "PPD='" + ppdPath + "' '" + program + "' 1 user title 1 '" + options + "' '" + std::string(job) + "' 2>/dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  }
  std::filesystem::remove(job);
  return output;
}

// The longest text the core encodes: 85 three-byte letters, 255 bytes.
std::string LongestText() {
  std::string text;
  for (int i = 0; i < 85; ++i) text += "\u65e5";
  return text;
}

struct FilterCase {
  const char* name;
  std::string text;
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class CredentialAgreesWithFilter : public testing::TestWithParam<FilterCase> {
 protected:
  void SetUp() override {
#ifdef QX_TARNFILTER_PATH
    program_ = QX_TARNFILTER_PATH;
#else
    GTEST_SKIP() << "the tarnfilter target is not part of this build; the filter cross-check needs it";
#endif
  }

  std::string program_;
};

TEST_P(CredentialAgreesWithFilter, FilterWritesTheEncodedUserName) {
  const std::string& text = GetParam().text;
  const auto encoded = CFRef<CFStringRef>::adopt(OVCFStringEncode(Str(text).get()));
  ASSERT_TRUE(encoded);
  coretest::TempPPD ppd(coretest::PPDHeader());
  const std::string output = RunFilter(program_, ppd.path(),
                                       std::string(kPPDKeywordJobAccount) + "=True " + kOVSettingsKeyUserName + "=" +
                                           CFStringToStdString(encoded.get()));
  EXPECT_NE(output.find("@PJL SET LJOBCREDUSERNAME = \"" + text + "\"\n"), std::string::npos) << output;
  EXPECT_NE(output.find("@PJL SET OVPUSERNAME = \"" + text + "\"\n"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Credential, CredentialAgreesWithFilter,
                         testing::ValuesIn(std::vector<FilterCase>{
                             {"Ascii", "abc"},
                             {"LatinSmallEWithAcute", "\u00e9"},
                             {"Japanese", "\u65e5\u672c"},
                             {"Mixed", "Ren\u00e9e \u65e5\u672c-42"},
                             {"WithPlus", "Zo\u00eb+Jos\u00e9"},
                             {"Longest", LongestText()},
                         }),
                         [](const auto& info) { return info.param.name; });

}  // namespace
