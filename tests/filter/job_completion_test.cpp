// Jobs as every kind of client sends them, on queues whose PPD sets other
// defaults: our dialog's options, the PPD's text options as GTK and the
// CUPS web interface send them, the standard IPP job attributes, queue
// defaults and the spooler's user, against each other; the header lines
// that the whole filter writes, and the jobs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "qxtest/PPD.h"

namespace filtertest {
namespace {

using namespace tarnfilter;

// The text options as the shipped PPD declares them, with their labels in
// English and Japanese, and the queue's defaults in place of "None" where
// given.
std::string TextOptions(const char* user_name, const char* section_name, const char* secure_key) {
  std::string ppd = "*cupsLanguages: \"ja\"\n";
  const char* rows[][4] = {{"OVUserName", "User Name", "ユーザー名", user_name},
                           {"OVSectionName", "Department", "部門名", section_name},
                           {"OVSecureKey", "Secure Print Key", "暗証番号", secure_key}};
  for (const auto& [name, label, japanese, value] : rows) {
    const std::string n = name;
    ppd += "*OpenUI *" + n + "/" + label + ": PickOne\n*OrderDependency: 10 JCLSetup *" + n + "\n*Default" + n + ": " +
           value + "\n*ja.Translation " + n + "/" + japanese + ": \"\"" + "\n*" + n + " None: \"\"\n*JCLCloseUI: *" +
           n + "\n*Custom" + n + " True: \"\"\n*ParamCustom" + n + " Text: 1 string 1 255\n";
  }
  return ppd;
}

// A queue's PPD: the options the header maps, with the defaults an
// administrator set with `lpadmin -o` (by default: Hold, keep duplicates,
// brightness 2, contrast -1, toner saving on; job accounting off), and
// extra lines (our keywords, the text options).
std::string QueuePPD(const char* print_mode, const char* job_account, const std::string& extra) {
  return std::string(R"PPD(*PPD-Adobe: "4.3"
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
*DefaultOVJobAccount: )PPD") +
         job_account + R"PPD(
*OVJobAccount False: ""
*OVJobAccount True: ""
*CloseUI: *OVJobAccount
*OpenUI *OVPrintMode: PickOne
*DefaultOVPrintMode: )PPD" +
         print_mode + R"PPD(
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
)PPD" + extra;
}

const std::string kJobInfoKeyword = "*OVJobInfoFromSpooler: True\n";
const std::string kAccountingUserKeyword = "*OVAccountingUserFromSpooler: True\n";

enum class Queue {
  kShipped,
  kChangedDefaults,           // job info from the spooler, no accounting user
  kChangedDefaultsNoKeyword,  // neither keyword
  kSectionDefault,            // `lpadmin -o OVSectionName=Custom.Sales`, both keywords
  kNamesDefault,              // user and department defaults, no accounting user keyword
  kAccountingDefault,         // `lpadmin -o OVJobAccount=True`, both keywords
  kSecureDefault,             // `lpadmin -o OVPrintMode=Secure`
  kKeyDefault,                // `lpadmin -o OVSecureKey=Custom.2468`
  kBadKeyDefault,             // `lpadmin -o OVSecureKey=Custom.246`
  kBadNameDefault,            // a department default that is not UTF-8
  // `lpadmin -o OVJobAccount=True -o OVUserName=Custom.bob -o
  // OVSectionName=Custom.Ops -o OVSecureKey=Custom.4321`, both keywords
  kEveryDefault,
};

struct QueueFile {
  Queue queue;
  const char* file;
  std::string ppd;
};

const QueueFile kQueueFiles[] = {
    {Queue::kChangedDefaults, "keyword.ppd", QueuePPD("Hold", "False", kJobInfoKeyword)},
    {Queue::kChangedDefaultsNoKeyword, "plain.ppd", QueuePPD("Hold", "False", "")},
    {Queue::kSectionDefault, "section.ppd",
     QueuePPD("Hold", "False", kJobInfoKeyword + kAccountingUserKeyword + TextOptions("None", "Custom.Sales", "None"))},
    {Queue::kNamesDefault, "names.ppd",
     QueuePPD("Hold", "False", kJobInfoKeyword + TextOptions("Custom.Queue User", "Custom.Sales", "None"))},
    {Queue::kAccountingDefault, "accounting.ppd",
     QueuePPD("Hold", "True", kJobInfoKeyword + kAccountingUserKeyword + TextOptions("None", "None", "None"))},
    {Queue::kSecureDefault, "secure.ppd", QueuePPD("Secure", "False", kJobInfoKeyword)},
    {Queue::kKeyDefault, "key.ppd",
     QueuePPD("Hold", "False", kJobInfoKeyword + TextOptions("None", "None", "Custom.2468"))},
    {Queue::kBadKeyDefault, "badkey.ppd",
     QueuePPD("Hold", "False", kJobInfoKeyword + TextOptions("None", "None", "Custom.246"))},
    {Queue::kBadNameDefault, "badname.ppd",
     QueuePPD("Hold", "False", kJobInfoKeyword + TextOptions("None", "Custom.Sales\xff", "None"))},
    {Queue::kEveryDefault, "every.ppd",
     QueuePPD("Hold", "True",
              kJobInfoKeyword + kAccountingUserKeyword + TextOptions("Custom.bob", "Custom.Ops", "Custom.4321"))},
};

// The stream's header: what lies between "@PJL" and the language switch.
std::string HeaderOf(const std::string& stream) {
  const std::string start = kUEL + "@PJL\n";
  std::size_t end = stream.find(kEnterLine);
  if (stream.rfind(start, 0) != 0 || end == std::string::npos) {
    return "no header in: " + stream;
  }
  return stream.substr(start.size(), end - start.size());
}

class JobCompletion : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new std::vector<std::unique_ptr<qxtest::TempFile>>();
    for (const QueueFile& q : kQueueFiles) {
      files_->push_back(std::make_unique<qxtest::TempFile>(q.ppd, q.file));
    }
  }
  static void TearDownTestSuite() { delete files_; }
  static std::string PPDPath(Queue queue) {
    for (size_t i = 0; i < std::size(kQueueFiles); ++i) {
      if (kQueueFiles[i].queue == queue) {
        return (*files_)[i]->path();
      }
    }
    return qxtest::ShippedPPDPath();
  }
  // The job of a queue named kQueueName, in the locale (null: unset).
  static FilterRun Run(Queue queue, const std::string& options, const char* locale = nullptr) {
    return RunFilter("%!PS\n", options.c_str(), PPDPath(queue).c_str(), locale, kQueueName);
  }
  static constexpr const char* kQueueName = "qx210";

 private:
  // The files of kQueueFiles, in its order.
  static std::vector<std::unique_ptr<qxtest::TempFile>>* files_;
};
std::vector<std::unique_ptr<qxtest::TempFile>>* JobCompletion::files_ = nullptr;

// The spooler's arguments in RunFilter: user "user", title "title".
const std::string kSpoolerLines = "@PJL JOB NAME = \"title\"\n@PJL SET USERNAME = \"user\"\n";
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

// The user "user" of RunFilter as the accounting user, on queues whose
// PPD lets the spooler's user stand in.
const std::string kSpoolerUser = "user";
const std::string kStore = "@PJL SET HOLD = STORE\n@PJL SET HOLDTYPE = PUBLIC\n";

const CompletionCase kCompletionCases[] = {
    // The shipped PPD's defaults are what an absent option means.
    {"ShippedDefaults", Queue::kShipped, "", kSpoolerLines + kDefaultLines},
    {"QueueDefaults", Queue::kChangedDefaults, "", kSpoolerLines + kQueueHold + kQueueDefaults},
    {"OwnOptionsOverQueueDefaults", Queue::kChangedDefaults,
     "OVPrintMode=Print OVDuplicateJob=False OVBrightness=0 OVContrast=0 noOVEconoMode", kSpoolerLines + kDefaultLines},
    // A print mode that is no choice of the PPD counts as absent: the
    // queue's default holds the job. Other values outside the choices are
    // still the job's own.
    {"OwnValueOutsideThePPDChoices", Queue::kChangedDefaults, "OVPrintMode=Later OVContrast=+1",
     kSpoolerLines + kQueueHold +
         "@PJL SET LDUPLICATEHELDJOBS = SAVE\n@PJL SET LCOLORCORRECTION = AUTO\n@PJL SET LIMAGEBRIGHTNESS = 2\n"
         "@PJL SET LIMAGECONTRAST = +1\n@PJL SET ECONOMODE = ON\n@PJL SET DENSITY = 1\n"},

    // --- The key: our dialog's in the secure mode, the text option, ------
    // job-password, the queue's default. A key from beyond our dialog makes
    // the job secure whatever the mode.
    {"PasswordOverQueueHold", Queue::kChangedDefaults, "job-password=1234",
     kSpoolerLines + Secure("1234") + kQueueDefaults},
    {"PasswordOnShippedQueue", Queue::kShipped, "job-password=0000 job-password-encryption=none",
     kSpoolerLines + Secure("0000") + kDefaultLines},
    {"PasswordOverOwnMode", Queue::kChangedDefaults, "OVPrintMode=Store job-password=1234",
     kSpoolerLines + Secure("1234") + kQueueDefaults},
    {"PasswordOverOwnPrintMode", Queue::kShipped, "OVPrintMode=Print job-password=1234",
     kSpoolerLines + Secure("1234") + kDefaultLines},
    {"PasswordKeysOwnSecureMode", Queue::kShipped, "OVPrintMode=Secure job-password=4321",
     kSpoolerLines + Secure("4321") + kDefaultLines},
    {"OwnKeyOverAll", Queue::kKeyDefault,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey=35363738 OVSecureKey=Custom.1111 job-password=1234",
     kSpoolerLines + Secure("5678") + kQueueDefaults},
    // GTK sends its default mode with every job, and the key as Custom.TEXT.
    {"TextKeyOverOwnPrintMode", Queue::kShipped, "OVPrintMode=Print OVSecureKey=Custom.1234",
     kSpoolerLines + Secure("1234") + kDefaultLines},
    {"BareTextKey", Queue::kShipped, "OVSecureKey=9876", kSpoolerLines + Secure("9876") + kDefaultLines},
    {"TextKeyOverPassword", Queue::kShipped, "OVSecureKey=Custom.1111 job-password=2222",
     kSpoolerLines + Secure("1111") + kDefaultLines},
    // The first source with a key wins; a later one is not looked at.
    {"TextKeyOverBadPassword", Queue::kShipped, "OVSecureKey=Custom.1111 job-password=22",
     kSpoolerLines + Secure("1111") + kDefaultLines},
    // Our dialog's job has a key in the secure mode only, its job-password
    // included.
    {"OwnKeyOutsideSecureModeDoesNotCount", Queue::kShipped,
     "OVPrintMode=Hold orvanta.printers.QX210.secureKey=35363738 job-password=1234",
     kSpoolerLines + kQueueHold + kDefaultLines},
    {"OwnKeyOutsideSecureModeHoldsNothing", Queue::kShipped,
     "OVPrintMode=Store orvanta.printers.QX210.secureKey=35363738", kSpoolerLines + kStore + kDefaultLines},
    // An own key that is empty or decodes to nothing is no key.
    {"EmptyOwnKeyTakesPassword", Queue::kShipped,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey= job-password=1234",
     kSpoolerLines + Secure("1234") + kDefaultLines},
    {"TextKeyNoneTakesNoQueueDefaultKey", Queue::kKeyDefault, "OVPrintMode=Print OVSecureKey=None",
     kSpoolerLines + kQueueDefaults},
    {"PasswordOverQueueDefaultKey", Queue::kKeyDefault, "job-password=1357",
     kSpoolerLines + Secure("1357") + kQueueDefaults},
    {"TextKeyNoneIsNoKey", Queue::kShipped, "OVSecureKey=None", kSpoolerLines + kDefaultLines},
    {"TextKeyCustomEmptyIsNoKey", Queue::kShipped, "OVPrintMode=Print OVSecureKey=Custom.",
     kSpoolerLines + kDefaultLines},

    // --- Job accounting: our dialog's names while its OVJobAccount is on,
    // and nothing else for its job; for any other job the text options, the
    // IPP attributes (job-billing last, for the department), the queue's
    // defaults, and for the user the spooler's user where the PPD says so.
    {"AccountingFromIpp", Queue::kChangedDefaults, "job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("alice", "Sales") + kQueueHold + kQueueDefaults},
    {"AccountIdAloneTakesTheSpoolerUser", Queue::kShipped, "job-account-id=Sales",
     kSpoolerLines + Credentials(kSpoolerUser, "Sales") + kDefaultLines},
    {"NoSpoolerUserWithoutTheKeyword", Queue::kChangedDefaults, "job-account-id=Sales",
     kSpoolerLines + Credentials("", "Sales") + kQueueHold + kQueueDefaults},
    {"OwnCredentialAlone", Queue::kNamesDefault,
     "OVJobAccount=True orvanta.printers.QX210.userName=616263 OVUserName=Custom.gtk "
     "job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("abc", "") + kQueueHold + kQueueDefaults},
    {"EmptyOwnCredentialsTakeNothing", Queue::kShipped,
     "OVJobAccount=True orvanta.printers.QX210.userName= orvanta.printers.QX210.sectionName='' "
     "job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + kDefaultLines},
    {"OwnCredentialDecodingToNothingTakesNothing", Queue::kShipped,
     "OVJobAccount=True orvanta.printers.QX210.userName=000A job-accounting-user-id=alice",
     kSpoolerLines + kDefaultLines},
    // Our dialog's "False" is its user's decision: no names from elsewhere
    // switch accounting on, and its own names stay unread.
    {"OwnAccountingOffOverIpp", Queue::kShipped,
     "noOVJobAccount orvanta.printers.QX210.userName=626F62 job-accounting-user-id=alice",
     kSpoolerLines + kDefaultLines},
    {"OwnNamesUnreadWithAccountingOff", Queue::kShipped, "noOVJobAccount orvanta.printers.QX210.userName=626F62",
     kSpoolerLines + kDefaultLines},
    {"OwnAccountingOnWithoutNamesTakesTheSpoolerUser", Queue::kShipped, "OVJobAccount=True",
     kSpoolerLines + Credentials(kSpoolerUser, "") + kDefaultLines},
    {"OwnAccountingOnWithoutNamesOrKeyword", Queue::kChangedDefaultsNoKeyword, "OVJobAccount=True",
     kQueueHold + kQueueDefaults},
    // GTK's job: every option, the text ones as Custom.TEXT or None.
    // GTK's "False" is sent unasked: names still switch accounting on.
    {"GtkTextOptions", Queue::kShipped,
     "noOVJobAccount OVPrintMode=Print OVUserName=Custom.carol OVSectionName=Custom.Dev OVSecureKey=None",
     kSpoolerLines + Credentials("carol", "Dev") + kDefaultLines},
    {"BareTextOptions", Queue::kShipped, "OVUserName=dave OVSectionName=Ops",
     kSpoolerLines + Credentials("dave", "Ops") + kDefaultLines},
    {"TextOptionOverIpp", Queue::kShipped,
     "OVUserName=Custom.carol OVSectionName=Custom.Dev job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("carol", "Dev") + kDefaultLines},
    {"TextOptionNoneTakesIpp", Queue::kShipped,
     "OVUserName=None OVSectionName=Custom. job-accounting-user-id=alice job-account-id=Sales",
     kSpoolerLines + Credentials("alice", "Sales") + kDefaultLines},
    {"TextOptionInNfcAndSafeForm", Queue::kShipped, "OVUserName='Custom.Cafe\xcc\x81\"x\ny'",
     kSpoolerLines + Credentials("Caf\xc3\xa9'xy", "") + kDefaultLines},
    {"TextOptionOfControlBytesOnlyIsNoName", Queue::kShipped, "OVUserName='Custom.\x01\x02' job-account-id=Sales",
     kSpoolerLines + Credentials(kSpoolerUser, "Sales") + kDefaultLines},
    {"JobBillingForTheDepartment", Queue::kShipped, "job-billing=Billing",
     kSpoolerLines + Credentials(kSpoolerUser, "Billing") + kDefaultLines},
    {"AccountIdOverJobBilling", Queue::kShipped, "job-account-id=Sales job-billing=Billing",
     kSpoolerLines + Credentials(kSpoolerUser, "Sales") + kDefaultLines},
    {"QueueDefaultDepartment", Queue::kSectionDefault, "",
     kSpoolerLines + Credentials(kSpoolerUser, "Sales") + kQueueHold + kQueueDefaults},
    {"QueueDefaultNamesWithSpaces", Queue::kNamesDefault, "",
     kSpoolerLines + Credentials("Queue User", "Sales") + kQueueHold + kQueueDefaults},
    {"IppOverQueueDefaults", Queue::kNamesDefault, "job-accounting-user-id=alice job-billing=Billing",
     kSpoolerLines + Credentials("alice", "Billing") + kQueueHold + kQueueDefaults},
    {"QueueDefaultAccountingOn", Queue::kAccountingDefault, "noOVJobAccount",
     kSpoolerLines + Credentials(kSpoolerUser, "") + kQueueHold + kQueueDefaults},
    {"QueueDefaultAccountingOnLeavesOwnJobOff", Queue::kAccountingDefault, "orvanta.printers.QX210.sectionName=515A",
     kSpoolerLines + kQueueHold + kQueueDefaults},
    {"IppTextInNfcAndSafeForm", Queue::kShipped, "job-accounting-user-id='Cafe\xcc\x81\"x\ny\x1b'",
     kSpoolerLines + Credentials("Caf\xc3\xa9'xy", "") + kDefaultLines},

    // Title and owner: the job's options, then the spooler's arguments when
    // the PPD says so, else no line.
    {"OwnNameAndOwnerOverSpooler", Queue::kShipped,
     "com.apple.print.JobInfo.PMJobName=n com.apple.print.JobInfo.PMJobOwner=o",
     "@PJL JOB NAME = \"n\"\n@PJL SET USERNAME = \"o\"\n" + kDefaultLines},
    {"NoKeywordNoSpoolerLines", Queue::kChangedDefaultsNoKeyword, "", kQueueHold + kQueueDefaults},
    {"NoKeywordOwnNameOnly", Queue::kChangedDefaultsNoKeyword, "com.apple.print.JobInfo.PMJobName=n",
     "@PJL JOB NAME = \"n\"\n" + kQueueHold + kQueueDefaults},
};

class JobCompletionRows : public JobCompletion, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(JobCompletionRows, WritesTheHeader) {
  const CompletionCase& c = GetParam();
  FilterRun run = Run(c.queue, c.options);
  EXPECT_EQ(HeaderOf(run.output), kCodeSetLine + c.header);
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.status, 0);
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, JobCompletionRows, ::testing::ValuesIn(kCompletionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every option our dialog sends with a job, as the panels write them: the
// login name, the check box, the names (hexadecimal, empty when not
// typed), the print mode, the key, the duplicates check box.
std::string DialogJob(const char* account, const char* user, const char* section, const char* mode, const char* key) {
  return std::string("orvanta.printers.QX210.loginName=Alice OVJobAccount=") + account +
         " orvanta.printers.QX210.userName=" + user + " orvanta.printers.QX210.sectionName=" + section +
         " OVPrintMode=" + mode + " orvanta.printers.QX210.secureKey=" + key + " OVDuplicateJob=True";
}

// Which source a setting is taken from: a bare "Custom" that is no value,
// a "None" that is the user's choice, our dialog's job that its options
// alone decide, a print mode that is no choice of the PPD.
const CompletionCase kSourceCases[] = {
    // Qt sends a bare "Custom" for every text option it did not touch once
    // a default is a custom value: the setting falls to its next source.
    // (Its untouched key takes the queue's default key, which is refused:
    // see kSourceRefusalCases.)
    {"QtBareCustomTakesTheQueueDefaultNames", Queue::kEveryDefault,
     "OVPrintMode=Hold OVUserName=Custom OVSectionName=Custom OVSecureKey=Custom.1357",
     kSpoolerLines + Credentials("bob", "Ops") + Secure("1357") + kQueueDefaults},
    {"BareCustomTakesTheQueueDefaultNames", Queue::kNamesDefault, "OVUserName=Custom OVSectionName=custom",
     kSpoolerLines + Credentials("Queue User", "Sales") + kQueueHold + kQueueDefaults},
    {"BareCustomTakesIpp", Queue::kShipped,
     "OVUserName=Custom OVSectionName=Custom OVSecureKey=Custom job-accounting-user-id=alice "
     "job-billing=Billing job-password=1357",
     kSpoolerLines + Credentials("alice", "Billing") + Secure("1357") + kDefaultLines},
    {"BareCustomKeyIsNoKey", Queue::kShipped, "OVPrintMode=Print OVSecureKey=Custom", kSpoolerLines + kDefaultLines},

    // A job's own "None", or its custom value emptied, takes no queue
    // default of that option; the IPP attributes and the spooler's user
    // still count.
    {"GtkNoneTakesNoQueueDefaultNames", Queue::kNamesDefault,
     "noOVJobAccount OVPrintMode=Hold OVUserName=None OVSectionName=None OVSecureKey=None",
     kSpoolerLines + kQueueHold + kQueueDefaults},
    {"NoneForOneNameKeepsTheOther", Queue::kNamesDefault, "OVSectionName=None",
     kSpoolerLines + Credentials("Queue User", "") + kQueueHold + kQueueDefaults},
    {"EmptiedCustomTakesNoQueueDefault", Queue::kNamesDefault, "OVUserName=custom. OVSectionName=Custom.Dev",
     kSpoolerLines + Credentials("", "Dev") + kQueueHold + kQueueDefaults},
    {"EmptiedCustomKeyTakesNoQueueDefaultKey", Queue::kKeyDefault, "OVPrintMode=Print OVSecureKey=Custom.",
     kSpoolerLines + kQueueDefaults},
    {"NoneStillTakesIpp", Queue::kNamesDefault, "OVUserName=None OVSectionName=None job-billing=Billing",
     kSpoolerLines + Credentials("", "Billing") + kQueueHold + kQueueDefaults},
    {"NoneWithAccountingOnTakesTheSpoolerUser", Queue::kEveryDefault,
     "OVPrintMode=Print OVUserName=None OVSectionName=None OVSecureKey=None",
     kSpoolerLines + Credentials(kSpoolerUser, "") + kQueueDefaults},

    // Our dialog's job: its mode, its check box, its names and its key,
    // and none of the queue's defaults of these (kEveryDefault has them
    // all); the image and duplicate options keep theirs.
    {"DialogPrintTakesNoQueueKey", Queue::kEveryDefault, DialogJob("False", "", "", "Print", ""),
     kSpoolerLines + kQueueDefaults},
    {"DialogAccountingOffTakesNoQueueNames", Queue::kEveryDefault, DialogJob("False", "626F62", "", "Hold", ""),
     kSpoolerLines + kQueueHold + kQueueDefaults},
    {"DialogAccountingOnTakesNoQueueDepartment", Queue::kEveryDefault, DialogJob("True", "616263", "", "Print", ""),
     kSpoolerLines + Credentials("abc", "") + kQueueDefaults},
    {"DialogAccountingOnWithoutNamesTakesNoSpoolerUser", Queue::kEveryDefault, DialogJob("True", "", "", "Print", ""),
     kSpoolerLines + kQueueDefaults},
    {"DialogOwnNamesAndKey", Queue::kEveryDefault, DialogJob("True", "616263", "446576", "Secure", "35363738"),
     kSpoolerLines + Credentials("abc", "Dev") + Secure("5678") + kQueueDefaults},
    {"DialogSecureTakesItsPassword", Queue::kEveryDefault,
     DialogJob("False", "", "", "Secure", "") + " job-password=1357", kSpoolerLines + Secure("1357") + kQueueDefaults},
    {"DialogHexKeyOverItsPassword", Queue::kShipped,
     DialogJob("False", "", "", "Secure", "31323334") + " job-password=1357",
     kSpoolerLines + Secure("1234") + "@PJL SET LDUPLICATEHELDJOBS = SAVE\n" + kImageDefaultLines},
    {"DialogHoldTakesNoPassword", Queue::kEveryDefault, DialogJob("False", "", "", "Hold", "") + " job-password=1357",
     kSpoolerLines + kQueueHold + kQueueDefaults},
    {"DialogIgnoresTextOptionsAndIpp", Queue::kShipped,
     DialogJob("True", "616263", "", "Print", "") +
         " OVUserName=Custom.gtk OVSectionName=Custom.Dev OVSecureKey=Custom.1111 job-accounting-user-id=alice "
         "job-account-id=Sales job-billing=Billing",
     kSpoolerLines + Credentials("abc", "") + "@PJL SET LDUPLICATEHELDJOBS = SAVE\n" + kImageDefaultLines},
    // Any one of our dialog's options makes the job our dialog's, its name
    // compared without case.
    {"LoginNameAloneMakesADialogJob", Queue::kEveryDefault, "ORVANTA.PRINTERS.QX210.LOGINNAME=Alice",
     kSpoolerLines + kQueueHold + kQueueDefaults},

    // A print mode that is no choice of the PPD counts as absent; a choice
    // is compared without case.
    {"EmptyOwnModeTakesTheQueueMode", Queue::kChangedDefaults,
     "OVPrintMode=", kSpoolerLines + kQueueHold + kQueueDefaults},
    {"LowerCaseModeIsAChoice", Queue::kChangedDefaults, "OVPrintMode=store", kSpoolerLines + kStore + kQueueDefaults},
    {"DialogUnknownModeTakesTheQueueSecureMode", Queue::kSecureDefault, DialogJob("False", "", "", "Later", "31323334"),
     kSpoolerLines + Secure("1234") + kQueueDefaults},
};

INSTANTIATE_TEST_SUITE_P(FilterSources, JobCompletionRows, ::testing::ValuesIn(kSourceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A job that names itself and its owner, on the shipped PPD, gets the
// stream it got before the queue's defaults were read.
class ShippedQueueUnchanged : public JobCompletion, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedQueueUnchanged, SameStreamAsWithoutDefaults) {
  std::string options =
      std::string("com.apple.print.JobInfo.PMJobName=n com.apple.print.JobInfo.PMJobOwner=o ") + GetParam();
  std::string job = "%!PS\n%RBINumCopies: 2\n%%EOF\n";
  FilterRun shipped = RunFilter(job, options.c_str(), PPDPath(Queue::kShipped).c_str());
  FilterRun without = RunFilter(job, options.c_str());
  EXPECT_EQ(shipped.output, without.output);
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, ShippedQueueUnchanged,
                         ::testing::Values("", "OVJobAccount=True orvanta.printers.QX210.userName=616263",
                                           "OVPrintMode=Hold com.apple.print.PrintSettings.PMCopies..n.=2",
                                           "OVPrintMode=Print",
                                           "OVDuplicateJob=True OVEconoMode=True OVBrightness=3 OVContrast=-3"));

// The held default reaches the pass-through too: copies are collated.
TEST_F(JobCompletion, QueueHoldCollatesCopies) {
  FilterRun run = RunFilter("%!PS\n%RBINumCopies: 2\n", "com.apple.print.PrintSettings.PMCopies..n.=2",
                            PPDPath(Queue::kChangedDefaults).c_str());
  EXPECT_NE(run.output.find("<< /CollatedCopies 2 >> setuserparams\n%EndUserSetup\n%RBINumCopies: 2\n"),
            std::string::npos)
      << run.output;
}

struct RefusalCase {
  const char* name;
  Queue queue;
  std::string options;
  std::string log;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The reasons, with the labels of the shipped PPD (and of the queues with
// text options); a PPD without the option gives its keyword.
const std::string kKeyLabel = "Secure Print Key";
std::string NotKey(const std::string& label = kKeyLabel) {
  return "ERROR: job-password must be four digits (0-9) to serve as the " + label + ". Job not printed.\n";
}
std::string TextNotKey(const std::string& label = kKeyLabel) {
  return "ERROR: The " + label + " must be four digits (0-9). Job not printed.\n";
}
std::string Hashed(const std::string& label = kKeyLabel) {
  return "ERROR: job-password arrived hashed (job-password-encryption is not \"none\"); the " + label +
         " must be sent as its four digits. Job not printed.\n";
}
std::string NoKey(const std::string& label = kKeyLabel) {
  return "ERROR: Secure print needs a " + label + " of four digits (0-9), and the job has none. Job not printed.\n";
}
const std::string kHashWithoutPassword =
    "ERROR: job-password-encryption says that a job-password is hashed, but the job has no job-password; send the "
    "Secure Print Key as its four digits, without job-password-encryption. Job not printed.\n";
const std::string kPublicKey =
    "ERROR: The Secure Print Key is the queue's default, which anyone who can reach the print server can read, so "
    "it keeps the job from no one. Type a key of your own; an administrator removes the default with: lpadmin -p "
    "qx210 -o OVSecureKey=None. Job not printed.\n";
std::string TooLong(const std::string& label) {
  return "ERROR: The " + label + " is longer than 255 bytes. Job not printed.\n";
}
std::string NotText(const std::string& label) {
  return "ERROR: The " + label + " is not valid UTF-8 text. Job not printed.\n";
}
// After the reason, the line that clears the queue's state message.
const std::string kClearLine = "INFO: \n";

const RefusalCase kRefusalCases[] = {
    // A key from beyond our dialog that cannot be the printer's.
    {"ThreeDigits", Queue::kShipped, "job-password=123", NotKey()},
    {"FiveDigits", Queue::kChangedDefaults, "job-password=12345", NotKey("OVSecureKey")},
    {"Letters", Queue::kShipped, "job-password=12ab", NotKey()},
    {"Empty", Queue::kShipped, "job-password=''", NotKey()},
    {"SpaceInside", Queue::kShipped, "job-password='12 4'", NotKey()},
    {"FullWidthDigits", Queue::kShipped, "job-password=\xef\xbc\x91\xef\xbc\x92\xef\xbc\x93\xef\xbc\x94", NotKey()},
    {"Md5", Queue::kShipped, "job-password=1234 job-password-encryption=md5", Hashed()},
    {"Sha256", Queue::kChangedDefaults,
     "job-password=03ac674216f3e15c761ee1a5e255f067 job-password-encryption=sha2-256", Hashed("OVSecureKey")},
    // Refused whatever else the job says: a job that asks for a key must
    // never be printed in the open.
    {"OwnPrintModeToo", Queue::kShipped, "OVPrintMode=Print job-password=12", NotKey()},
    {"TextKeyThreeDigits", Queue::kShipped, "OVPrintMode=Print OVSecureKey=Custom.123", TextNotKey()},
    {"TextKeyFiveDigits", Queue::kShipped, "OVSecureKey=Custom.12345", TextNotKey()},
    {"TextKeyNonDigit", Queue::kShipped, "OVSecureKey=12a4", TextNotKey()},
    {"TextKeyHashed", Queue::kShipped, "OVSecureKey=Custom.1234 job-password-encryption=md5", kHashWithoutPassword},
    {"TextKeyOverGoodPassword", Queue::kShipped, "OVSecureKey=Custom.12 job-password=1234", TextNotKey()},
    {"QueueDefaultKey", Queue::kBadKeyDefault, "", kPublicKey},
    // A secure job with no usable key, from any source of the mode.
    {"OwnSecureMode", Queue::kShipped, "OVPrintMode=Secure", NoKey()},
    {"QueueSecureMode", Queue::kSecureDefault, "", NoKey("OVSecureKey")},
    {"GtkSecureWithoutKey", Queue::kShipped, "noOVJobAccount OVPrintMode=Secure OVSecureKey=None", NoKey()},
    {"GtkSecureWithEmptyKey", Queue::kShipped, "OVPrintMode=Secure OVSecureKey=Custom.", NoKey()},
    {"OwnKeyEmpty", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=", NoKey()},
    {"OwnKeyDecodesToNothing", Queue::kShipped, "OVPrintMode=secure orvanta.printers.QX210.secureKey=000A", NoKey()},
    // Our dialog's job takes no key from the PPD's text option.
    {"OwnKeyDecodingToNothingTakesNoTextKey", Queue::kShipped,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey=00 OVSecureKey=Custom.1234", NoKey()},
};

class JobRefused : public JobCompletion, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(JobRefused, NothingWritten) {
  FilterRun run = Run(GetParam().queue, GetParam().options);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.log, GetParam().log + kClearLine);
  EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, JobRefused, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

const RefusalCase kSourceRefusalCases[] = {
    // A bare "Custom" key takes the queue's default key, which anyone can
    // read: the job is refused rather than held with it.
    {"QtBareCustomKeyTakesTheQueueDefaultKey", Queue::kEveryDefault,
     "OVPrintMode=Hold OVUserName=Custom OVSectionName=Custom OVSecureKey=Custom", kPublicKey},
    {"BareCustomKeyTakesTheQueueDefaultKey", Queue::kKeyDefault, "OVPrintMode=Print OVSecureKey=Custom", kPublicKey},
    // "None" keeps the queue's default key out of a secure job.
    {"NoneKeyTakesNoQueueDefaultKey", Queue::kKeyDefault, "OVPrintMode=Secure OVSecureKey=None", NoKey()},
    // Our dialog's secure job takes its own key only, never the queue's;
    // a key of its own that equals the queue's is refused all the same,
    // its hexadecimal key or the job-password sent in its place.
    {"DialogSecureWithoutKey", Queue::kEveryDefault, DialogJob("True", "616263", "", "Secure", ""), NoKey()},
    {"DialogKeyEqualToTheQueueDefaultKey", Queue::kEveryDefault, DialogJob("False", "", "", "Secure", "34333231"),
     kPublicKey},
    {"DialogPasswordEqualToTheQueueDefaultKey", Queue::kEveryDefault,
     DialogJob("False", "", "", "Secure", "") + " job-password=4321", kPublicKey},
    {"DialogPasswordNotAKey", Queue::kEveryDefault, DialogJob("False", "", "", "Secure", "") + " job-password=12",
     NotKey()},
    {"DialogPasswordHashed", Queue::kShipped,
     DialogJob("False", "", "", "Secure", "") + " job-password=1234 job-password-encryption=md5", Hashed()},
    // A hexadecimal key that is not the exact text of four digits is
    // refused; the job-password beside it does not stand in.
    {"DialogBadHexKeyOverItsPassword", Queue::kShipped,
     DialogJob("False", "", "", "Secure", "2@313233") + " job-password=1357", TextNotKey()},
    // A mode outside the PPD's choices on a secure queue is secure.
    {"UnknownModeOnSecureQueue", Queue::kSecureDefault, "OVPrintMode=Later", NoKey("OVSecureKey")},
    {"EmptyModeOnSecureQueue", Queue::kSecureDefault, "OVPrintMode=''", NoKey("OVSecureKey")},
};

INSTANTIATE_TEST_SUITE_P(FilterSources, JobRefused, ::testing::ValuesIn(kSourceRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Values the filter writes only when they are sound -----------------

// Our dialog's key is the hexadecimal text of four digits or none; a name
// is UTF-8 text, of at most 255 bytes from beyond our dialog; a key that
// the queue's PPD shows to anyone is no key, however the job brings it.
const RefusalCase kValueRefusalCases[] = {
    // The hash names the attribute that is wrong.
    {"HashWithoutPassword", Queue::kShipped, "OVSecureKey=Custom.1234 job-password-encryption=md5",
     kHashWithoutPassword},
    {"HashedPasswordBesideTextKey", Queue::kShipped,
     "OVSecureKey=Custom.1234 job-password=abcd job-password-encryption=md5", Hashed()},
    // Our dialog's key, read by the decoder's lenient rules, is no key.
    {"DialogKeyOfLetters", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=ZZ", TextNotKey()},
    {"DialogKeyWithAStar", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=3132*334",
     TextNotKey()},
    {"DialogKeyCutByANul", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=3132333400",
     TextNotKey()},
    {"DialogKeyOfLenientDigits", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=2@313233",
     TextNotKey()},
    {"DialogKeyOddLength", Queue::kShipped, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=313233343",
     TextNotKey()},
    {"DialogKeyOf300Digits", Queue::kShipped,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey=" + Repeated("31", 300), TextNotKey()},
    // Names that are not UTF-8, from every source.
    {"TextOptionNameOverlong", Queue::kShipped, "OVUserName=Custom.a\xc0\xa2", NotText("User Name")},
    {"IppNameStrayBytes", Queue::kShipped, "job-account-id=\xff\xfeSales", NotText("Department")},
    {"IppBillingOverlongCrLf", Queue::kShipped, "job-billing=a\xc0\x8d\xc0\x8az", NotText("Department")},
    {"DialogNameOverlong", Queue::kShipped, "OVJobAccount=True orvanta.printers.QX210.userName=61C0A2",
     NotText("User Name")},
    {"QueueDefaultNameStrayByte", Queue::kBadNameDefault, "", NotText("Department")},
    // Longer than the PPD's text options take.
    {"TextOptionName256Bytes", Queue::kShipped, "OVUserName=Custom." + Repeated("a", 256), TooLong("User Name")},
    {"IppName256BytesOfTwoByteCharacters", Queue::kShipped, "job-accounting-user-id=" + Repeated("\xc3\xa9", 128),
     TooLong("User Name")},
    {"LongIppTextCutAtACharacter", Queue::kShipped, "job-account-id=" + Repeated("\xc3\xa9", 3000),
     TooLong("Department")},
    {"LongAsciiTextOptionCutAtTheBuffer", Queue::kShipped, "OVSectionName=Custom." + Repeated("a", 10240),
     TooLong("Department")},
    // The queue's default key: taken as the default, sent back by GTK, or
    // typed again, it is the key that everyone can read.
    {"QueueDefaultKeyTaken", Queue::kKeyDefault, "", kPublicKey},
    {"QueueDefaultKeySentBackByGtk", Queue::kKeyDefault, "OVPrintMode=Print OVSecureKey=Custom.2468", kPublicKey},
    {"QueueDefaultKeyAsPassword", Queue::kKeyDefault, "job-password=2468", kPublicKey},
    {"QueueDefaultKeyFromOurDialog", Queue::kKeyDefault, "OVPrintMode=Secure orvanta.printers.QX210.secureKey=32343638",
     kPublicKey},
};

INSTANTIATE_TEST_SUITE_P(FilterValues, JobRefused, ::testing::ValuesIn(kValueRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

const CompletionCase kSoundValueCases[] = {
    // A key of the user's own on a queue with a default key is held.
    {"TypedKeyBesideQueueDefaultKey", Queue::kKeyDefault, "OVPrintMode=Print OVSecureKey=Custom.1357",
     kSpoolerLines + Secure("1357") + kQueueDefaults},
    {"DialogKeyBesideQueueDefaultKey", Queue::kKeyDefault,
     "OVPrintMode=Secure orvanta.printers.QX210.secureKey=31333537", kSpoolerLines + Secure("1357") + kQueueDefaults},
    // A queue default of the mode Secure makes each job bring its own key.
    {"SecureDefaultQueueTakesTypedKey", Queue::kSecureDefault, "OVSecureKey=Custom.1234",
     kSpoolerLines + Secure("1234") + kQueueDefaults},
    // Outside the mode Secure our dialog's key is not read, so not checked.
    {"DialogKeyOutsideSecureModeUnchecked", Queue::kShipped, "OVPrintMode=Store orvanta.printers.QX210.secureKey=ZZ",
     kSpoolerLines + kStore + kDefaultLines},
    // Line and paragraph breaks go as CR and LF do, from every source.
    {"IppNameLosesUnicodeBreaks", Queue::kShipped, "job-accounting-user-id='a\xc2\x85x\xe2\x80\xa8y'",
     kSpoolerLines + Credentials("axy", "") + kDefaultLines},
    {"DialogNameLosesUnicodeBreaks", Queue::kShipped, "OVJobAccount=True orvanta.printers.QX210.userName=61E280A962",
     kSpoolerLines + Credentials("ab", "") + kDefaultLines},
    {"TextOptionOfBreaksOnlyIsNoName", Queue::kShipped, "OVUserName='Custom.\xe2\x80\xa9' job-account-id=Sales",
     kSpoolerLines + Credentials(kSpoolerUser, "Sales") + kDefaultLines},
    // A job name that is not UTF-8 is no reason to refuse a job: replaced.
    {"JobNameNotUtf8Replaced", Queue::kShipped, "com.apple.print.JobInfo.PMJobName=r\xff\xc0\xa2",
     "@PJL JOB NAME = \"r\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"\n@PJL SET USERNAME = \"user\"\n" + kDefaultLines},
    // 255 bytes are taken; our dialog's names keep their decode limit.
    {"Name255Bytes", Queue::kShipped, "OVSectionName=Custom." + Repeated("a", 255),
     kSpoolerLines + Credentials(kSpoolerUser, Repeated("a", 255)) + kDefaultLines},
    {"DialogName300Bytes", Queue::kShipped, "OVJobAccount=True orvanta.printers.QX210.userName=" + Repeated("61", 300),
     kSpoolerLines + Credentials(Repeated("a", 300), "") + kDefaultLines},
};

INSTANTIATE_TEST_SUITE_P(FilterValues, JobCompletionRows, ::testing::ValuesIn(kSoundValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The reason as the user reads it ------------------------------------

struct LanguageCase {
  const char* name;
  Queue queue;
  const char* locale;
  std::string options;
  std::string log;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

const LanguageCase kLanguageCases[] = {
    {"Japanese", Queue::kShipped, "ja_JP.UTF-8", "OVSecureKey=Custom.12",
     "ERROR: 暗証番号は4桁の数字（0-9）でなければなりません。ジョブは印刷されていません。\n"},
    {"JapaneseLanguageAlone", Queue::kShipped, "ja", "OVPrintMode=Secure",
     "ERROR: セキュリティ印刷には4桁の数字（0-9）の暗証番号が必要ですが、このジョブにはありません。"
     "ジョブは印刷されていません。\n"},
    {"JapaneseWithQueueName", Queue::kKeyDefault, "ja_JP.eucJP", "",
     "ERROR: "
     "この暗証番号はキューの既定値です。既定値はプリントサーバーに接続できる誰もが読めるため、ジョブを守れません。"
     "ご自分の暗証番号を入力してください。管理者は lpadmin -p qx210 -o OVSecureKey=None で既定値を削除できます。"
     "ジョブは印刷されていません。\n"},
    {"JapaneseNameLabel", Queue::kShipped, "ja_JP.UTF-8", "OVSectionName=Custom." + Repeated("a", 256),
     "ERROR: 部門名が255バイトを超えています。ジョブは印刷されていません。\n"},
    // A PPD without the option's Japanese label: its English one.
    {"JapaneseWithoutJapaneseLabel", Queue::kChangedDefaults, "ja_JP.UTF-8", "job-password=1",
     "ERROR: job-password をOVSecureKeyとして使うには、4桁の数字（0-9）でなければなりません。"
     "ジョブは印刷されていません。\n"},
    {"English", Queue::kShipped, "en_GB.UTF-8", "OVSecureKey=Custom.12", TextNotKey()},
    {"OtherLanguageIsEnglish", Queue::kShipped, "de_DE.UTF-8", "OVSecureKey=Custom.12", TextNotKey()},
    {"LanguageStartingLikeJapaneseIsEnglish", Queue::kShipped, "jam_JM", "OVSecureKey=Custom.12", TextNotKey()},
    {"CLocale", Queue::kShipped, "C", "OVSecureKey=Custom.12", TextNotKey()},
    {"NoLocale", Queue::kShipped, nullptr, "OVSecureKey=Custom.12", TextNotKey()},
};

class RefusalLanguage : public JobCompletion, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(RefusalLanguage, ReasonInTheJobsLanguage) {
  FilterRun run = Run(GetParam().queue, GetParam().options, GetParam().locale);
  EXPECT_EQ(run.log, GetParam().log + kClearLine);
  EXPECT_EQ(run.status, 1);
}

INSTANTIATE_TEST_SUITE_P(FilterValues, RefusalLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every refusal of the tables has its Japanese text, names no option by a
// placeholder, and is one line.
class EveryRefusalInJapanese : public JobCompletion, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EveryRefusalInJapanese, HasItsOwnText) {
  FilterRun english = Run(GetParam().queue, GetParam().options);
  FilterRun japanese = Run(GetParam().queue, GetParam().options, "ja_JP.UTF-8");
  EXPECT_NE(japanese.log, english.log);
  EXPECT_TRUE(japanese.log.starts_with("ERROR: ")) << japanese.log;
  EXPECT_EQ(japanese.log.find('{'), std::string::npos) << japanese.log;
  EXPECT_EQ(std::count(japanese.log.begin(), japanese.log.end(), '\n'), 2) << japanese.log;
}

INSTANTIATE_TEST_SUITE_P(FilterCompletion, EveryRefusalInJapanese, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(FilterSources, EveryRefusalInJapanese, ::testing::ValuesIn(kSourceRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(FilterValues, EveryRefusalInJapanese, ::testing::ValuesIn(kValueRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The queue's name comes from the environment: it cannot add a line.
TEST_F(JobCompletion, QueueNameStaysOnTheReasonsLine) {
  FilterRun run = RunFilter("%!PS\n", "", PPDPath(Queue::kKeyDefault).c_str(), nullptr, "q\nERROR: x");
  EXPECT_NE(run.log.find("lpadmin -p qERROR: x -o OVSecureKey=None."), std::string::npos) << run.log;
  EXPECT_EQ(std::count(run.log.begin(), run.log.end(), '\n'), 2) << run.log;
}

}  // namespace
}  // namespace filtertest
