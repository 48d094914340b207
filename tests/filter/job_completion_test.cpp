// Jobs that carry none, some or all of our own options, on queues whose
// PPD sets other defaults, with the standard IPP job attributes: the header
// lines that the whole filter writes, and the jobs it refuses.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"
#include "qxtest/PPD.h"

namespace tarnfilter {
namespace {

using filtertest::kCodeSetLine;
using filtertest::kUEL;

// A queue's PPD: the options the header maps, with the defaults an
// administrator set with `lpadmin -o` (Hold, keep duplicates, brightness 2,
// contrast -1, toner saving on; job accounting off), and optionally our
// keyword for the spooler's title and user.
std::string QueuePPD(bool job_info_from_spooler) {
  std::string ppd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QUEUE.PPD"
*Manufacturer: "Test"
*Product: "(Queue)"
*ModelName: "Queue Test Printer"
*ShortNickName: "Queue"
*NickName: "Queue Test Printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*OpenUI *PageSize: PickOne
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *OVJobAccount: Boolean
*DefaultOVJobAccount: False
*OVJobAccount False: ""
*OVJobAccount True: ""
*CloseUI: *OVJobAccount
*OpenUI *OVPrintMode: PickOne
*DefaultOVPrintMode: Hold
*OVPrintMode Print: ""
*OVPrintMode Store: ""
*OVPrintMode Hold: ""
*OVPrintMode Secure: ""
*OVPrintMode Proof: ""
*CloseUI: *OVPrintMode
*OpenUI *OVDuplicateJob: Boolean
*DefaultOVDuplicateJob: True
*OVDuplicateJob False: ""
*OVDuplicateJob True: ""
*CloseUI: *OVDuplicateJob
*OpenUI *OVBrightness: PickOne
*DefaultOVBrightness: 2
*OVBrightness 0: ""
*OVBrightness 2: ""
*CloseUI: *OVBrightness
*OpenUI *OVContrast: PickOne
*DefaultOVContrast: -1
*OVContrast -1: ""
*OVContrast 0: ""
*CloseUI: *OVContrast
*OpenUI *OVEconoMode: Boolean
*DefaultOVEconoMode: True
*OVEconoMode False: ""
*OVEconoMode True: ""
*CloseUI: *OVEconoMode
)PPD";
  if (job_info_from_spooler) {
    ppd += "*OVJobInfoFromSpooler: True\n";
  }
  return ppd;
}

enum class Queue { kShipped, kChangedDefaults, kChangedDefaultsNoKeyword };

// The stream's header: what lies between "@PJL" and the language switch.
std::string HeaderOf(const std::string& stream) {
  const std::string start = kUEL + "@PJL\n";
  std::size_t end = stream.find(filtertest::kEnterLine);
  if (stream.rfind(start, 0) != 0 || end == std::string::npos) {
    return "no header in: " + stream;
  }
  return stream.substr(start.size(), end - start.size());
}

class JobCompletion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keyword_ = new qxtest::TempFile(QueuePPD(true), "queue-ppd");
    plain_ = new qxtest::TempFile(QueuePPD(false), "queue-ppd");
  }
  static void TearDownTestSuite() {
    delete keyword_;
    delete plain_;
  }
  static std::string PPDPath(Queue queue) {
    switch (queue) {
      case Queue::kShipped:
        return qxtest::ShippedPPDPath();
      case Queue::kChangedDefaults:
        return keyword_->path();
      case Queue::kChangedDefaultsNoKeyword:
        return plain_->path();
    }
    return {};
  }
  static filtertest::FilterRun Run(Queue queue, const std::string& options) {
    return filtertest::RunFilter("%!PS\n", options.c_str(), PPDPath(queue).c_str());
  }

 private:
  static qxtest::TempFile* keyword_;
  static qxtest::TempFile* plain_;
};
qxtest::TempFile* JobCompletion::keyword_ = nullptr;
qxtest::TempFile* JobCompletion::plain_ = nullptr;

// The spooler's arguments in RunFilter: user "user", title "title".
const std::string kSpoolerLines = "@PJL JOB NAME = \"title\"\n@PJL SET USERNAME = \"user\"\n";
const std::string kShippedDefaults =
    "@PJL SET LDUPLICATEHELDJOBS = DELETE\n@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 0\n"
    "@PJL SET LIMAGECONTRAST = 0\n@PJL SET ECONOMODE = OFF\n";
const std::string kQueueDefaults =
    "@PJL SET LDUPLICATEHELDJOBS = SAVE\n@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 2\n"
    "@PJL SET LIMAGECONTRAST = -1\n@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n";
const std::string kQueueHold = "@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PUBLIC\n";
std::string Secure(const std::string& key) {
  return "@PJL SET HOLD = ON\n@PJL SET HOLDTYPE = PRIVATE\n@PJL SET HOLDKEY = \"" + key + "\"\n";
}
std::string Credentials(const std::string& user, const std::string& section) {
  std::string lines;
  if (!user.empty()) {
    lines += "@PJL SET LJOBCREDUSERNAME = \"" + user + "\"\n@PJL SET OVPUSERNAME = \"" + user + "\"\n";
  }
  if (!section.empty()) {
    lines += "@PJL SET LJOBCREDDEPTID = \"" + section + "\"\n@PJL SET OVPSECTIONNAME = \"" + section + "\"\n";
  }
  return lines;
}

std::string Repeated(const std::string& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) {
    repeated += text;
  }
  return repeated;
}

struct CompletionCase {
  const char* name;
  Queue queue;
  std::string options;
  std::string header;  // after the code set line
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

const CompletionCase kCompletionCases[] = {
    // The shipped PPD's defaults are what an absent option means.
    {"ShippedDefaults", Queue::kShipped, "", kSpoolerLines + kShippedDefaults},
    {"QueueDefaults", Queue::kChangedDefaults, "", kSpoolerLines + kQueueHold + kQueueDefaults},
    {"OwnOptionsOverQueueDefaults", Queue::kChangedDefaults,
     "OVPrintMode=Print OVDuplicateJob=False OVBrightness=0 OVContrast=0 noOVEconoMode",
     kSpoolerLines + kShippedDefaults},
    // An own value that is no choice of the PPD is still the job's own.
    {"OwnValueOutsideThePPDChoices", Queue::kChangedDefaults, "OVPrintMode=Later OVContrast=+1",
     kSpoolerLines +
         "@PJL SET LDUPLICATEHELDJOBS = SAVE\n@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 2\n"
         "@PJL SET LIMAGECONTRAST = +1\n@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n"},
    // Print mode and key: own option, then job-password, then the queue.
    {"PasswordOverQueueHold", Queue::kChangedDefaults, "job-password=1234",
     kSpoolerLines + Secure("1234") + kQueueDefaults},
    {"PasswordOnShippedQueue", Queue::kShipped, "job-password=0000 job-password-encryption=none",
     kSpoolerLines + Secure("0000") + kShippedDefaults},
    {"OwnModeOverPassword", Queue::kChangedDefaults, "OVPrintMode=Store job-password=1234",
     kSpoolerLines + "@PJL SET HOLD = STORE\n@PJL SET HOLDTYPE = PUBLIC\n" + kQueueDefaults},
    {"PasswordKeysOwnSecureMode", Queue::kShipped, "OVPrintMode=Secure job-password=4321",
     kSpoolerLines + Secure("4321") + kShippedDefaults},
    {"OwnKeyOverPassword", Queue::kShipped,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey=35363738 job-password=1234",
     kSpoolerLines + Secure("5678") + kShippedDefaults},
    // An own key or credential that is empty writes nothing: the IPP
    // attribute stands in for it, so the job is still held.
    {"EmptyOwnKeyTakesPassword", Queue::kShipped, "orvanta.printers.QX210.secureKey= job-password=1234",
     kSpoolerLines + Secure("1234") + kShippedDefaults},
    // Job accounting: own switch and credentials, then the IPP attributes.
    {"AccountingFromIpp", Queue::kChangedDefaults, "job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("alice", "Sales") + kQueueHold + kQueueDefaults},
    {"AccountIdAloneSwitchesAccountingOn", Queue::kShipped, "job-account-id=Sales",
     kSpoolerLines + Credentials("", "Sales") + kShippedDefaults},
    {"OwnCredentialOverIpp", Queue::kShipped,
     "OVJobAccount=True orvanta.printers.QX210.userName=616263 job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("abc", "Sales") + kShippedDefaults},
    {"EmptyOwnCredentialsTakeIpp", Queue::kShipped,
     "OVJobAccount=True orvanta.printers.QX210.userName= orvanta.printers.QX210.sectionName='' "
     "job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("alice", "Sales") + kShippedDefaults},
    {"OwnAccountingOffOverIpp", Queue::kShipped, "noOVJobAccount job-accounting-user-id=alice",
     kSpoolerLines + kShippedDefaults},
    {"IppTextInNfcAndSafeForm", Queue::kShipped, "job-accounting-user-id='Cafe\xcc\x81\"x\ny\x1b'",
     kSpoolerLines + Credentials("Caf\xc3\xa9'xy", "") + kShippedDefaults},
    // Longer than the header decodes (4095 bytes): cut before the character
    // that does not fit whole.
    {"LongIppTextCutAtACharacter", Queue::kShipped, "job-account-id=" + Repeated("\xc3\xa9", 3000),
     kSpoolerLines + Credentials("", Repeated("\xc3\xa9", 2047)) + kShippedDefaults},
    {"LongAsciiIppTextCutAtTheBuffer", Queue::kShipped, "job-account-id=" + Repeated("a", 10240),
     kSpoolerLines + Credentials("", Repeated("a", 4095)) + kShippedDefaults},
    // Title and owner: the job's options, then the spooler's arguments when
    // the PPD says so, else no line.
    {"OwnNameAndOwnerOverSpooler", Queue::kShipped,
     "com.apple.print.JobInfo.PMJobName=n com.apple.print.JobInfo.PMJobOwner=o",
     "@PJL JOB NAME = \"n\"\n@PJL SET USERNAME = \"o\"\n" + kShippedDefaults},
    {"NoKeywordNoSpoolerLines", Queue::kChangedDefaultsNoKeyword, "", kQueueHold + kQueueDefaults},
    {"NoKeywordOwnNameOnly", Queue::kChangedDefaultsNoKeyword, "com.apple.print.JobInfo.PMJobName=n",
     "@PJL JOB NAME = \"n\"\n" + kQueueHold + kQueueDefaults},
};

class JobCompletionRows : public JobCompletion, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(JobCompletionRows, WritesTheHeader) {
  const CompletionCase& c = GetParam();
  filtertest::FilterRun run = Run(c.queue, c.options);
  EXPECT_EQ(HeaderOf(run.output), kCodeSetLine + c.header);
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, JobCompletionRows, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A job that names itself and its owner, on the shipped PPD, gets the
// stream it got before the queue's defaults were read.
class ShippedQueueUnchanged : public JobCompletion, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedQueueUnchanged, SameStreamAsWithoutDefaults) {
  std::string options =
      std::string("com.apple.print.JobInfo.PMJobName=n com.apple.print.JobInfo.PMJobOwner=o ") + GetParam();
  std::string job = "%!PS\n%RBINumCopies: 2\n%%EOF\n";
  filtertest::FilterRun shipped = filtertest::RunFilter(job, options.c_str(), PPDPath(Queue::kShipped).c_str());
  filtertest::FilterRun without = filtertest::RunFilter(job, options.c_str());
  EXPECT_EQ(shipped.output, without.output);
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, ShippedQueueUnchanged,
                         ::testing::Values("", "OVJobAccount=True orvanta.printers.QX210.userName=616263",
                                           "OVPrintMode=Hold com.apple.print.PrintSettings.PMCopies..n.=2",
                                           "OVPrintMode=Print",
                                           "OVDuplicateJob=True OVEconoMode=True OVBrightness=3 OVContrast=-3"));

// The held default reaches the pass-through too: copies are collated.
TEST_F(JobCompletion, QueueHoldCollatesCopies) {
  filtertest::FilterRun run =
      filtertest::RunFilter("%!PS\n%RBINumCopies: 2\n", "com.apple.print.PrintSettings.PMCopies..n.=2",
                         PPDPath(Queue::kChangedDefaults).c_str());
  EXPECT_NE(run.output.find("<< /CollatedCopies 2 >> setuserparams\n%EndUserSetup\n%RBINumCopies: 2\n"),
            std::string::npos)
      << run.output;
}

struct RefusalCase {
  const char* name;
  std::string options;
  std::string log;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const std::string kNotKey =
    "ERROR: job-password must be four digits (0-9) to serve as the secure print key. Job not printed.\n";
const std::string kHashed =
    "ERROR: job-password arrived hashed (job-password-encryption is not \"none\"); the secure print key must be "
    "sent as its four digits. Job not printed.\n";

const RefusalCase kRefusalCases[] = {
    {"ThreeDigits", "job-password=123", kNotKey},
    {"FiveDigits", "job-password=12345", kNotKey},
    {"Letters", "job-password=12ab", kNotKey},
    {"Empty", "job-password=''", kNotKey},
    {"SpaceInside", "job-password='12 4'", kNotKey},
    {"FullWidthDigits", "job-password=\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94", kNotKey},
    {"Md5", "job-password=1234 job-password-encryption=md5", kHashed},
    {"Sha256", "job-password=03ac674216f3e15c761ee1a5e255f067 job-password-encryption=sha2-256", kHashed},
    // Refused whatever else the job says: a job that asks for a key must
    // never be printed in the open.
    {"OwnPrintModeToo", "OVPrintMode=Print job-password=12", kNotKey},
};

class JobPasswordRefused : public JobCompletion, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(JobPasswordRefused, NothingWritten) {
  for (Queue queue : {Queue::kShipped, Queue::kChangedDefaults}) {
    filtertest::FilterRun run = Run(queue, GetParam().options);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.log, GetParam().log);
    EXPECT_EQ(run.status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, JobPasswordRefused, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnfilter
