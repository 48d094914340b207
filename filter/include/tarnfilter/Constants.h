// Every fixed byte string, message, job option name and PJL line of the
// filter, in one place. The strings are what the printer and the spooler
// see, byte for byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarnfilter {

using namespace std::string_view_literals;

// Universal Exit Language: ESC then "%-12345X". It makes the printer leave
// whatever language it is in and wait for PJL.
inline constexpr std::string_view UEL = "\x1b%-12345X"sv;
inline constexpr std::string_view UEL_PJL = "\x1b%-12345X@PJL"sv;
inline constexpr std::string_view PJL_JOB_NAME = "@PJL JOB NAME"sv;
inline constexpr std::string_view PJL_ENTER_POSTSCRIPT = "@PJL ENTER LANGUAGE = POSTSCRIPT"sv;

// The one line buffer: 1023 data bytes and the NUL that always follows.
inline constexpr std::size_t kLineBufferSize = 1024;

// Messages on standard error, one line each (the LF is added when written).
inline constexpr std::string_view kMsgUsage = "ERROR: OVTarnFilter job-id user title copies options [file]"sv;
// Followed by ": " and the system's error text, as perror writes it.
inline constexpr std::string_view kMsgOpenInput = "ERROR: unable to open print file."sv;
// Followed by the value of PPD (empty when unset) and ")".
inline constexpr std::string_view kMsgOpenPPD = "ERROR: ppeOpenFile("sv;
inline constexpr std::string_view kMsgEmptyJob = "ERROR: Empty print file!"sv;
// The reasons for refusing a job (JobCompletion.h), in English; the
// filter gives them in the job's language (RefusalText.h). In them,
// "{NAME}" stands for the label that the PPD gives its option NAME, the one
// the user saw, and "{queue}" for the queue's name. Each has its Japanese
// text in RefusalText.cpp; one without it is told in English.
// A key that cannot be the printer's secure print key: the job is refused
// rather than printed in the open.
inline constexpr std::string_view kMsgPasswordHashed =
    "ERROR: job-password arrived hashed (job-password-encryption is not \"none\"); "
    "the {OVSecureKey} must be sent as its four digits. Job not printed."sv;
inline constexpr std::string_view kMsgEncryptionWithoutPassword =
    "ERROR: job-password-encryption says that a job-password is hashed, but the job has no job-password; "
    "send the {OVSecureKey} as its four digits, without job-password-encryption. Job not printed."sv;
inline constexpr std::string_view kMsgPasswordNotKey =
    "ERROR: job-password must be four digits (0-9) to serve as the {OVSecureKey}. Job not printed."sv;
// A key typed into a dialog: the PPD's text option or our dialog's own.
inline constexpr std::string_view kMsgSecureKeyNotKey =
    "ERROR: The {OVSecureKey} must be four digits (0-9). Job not printed."sv;
// A key set as the queue's default is in the PPD that the scheduler serves
// to anyone, so no secret: refused whether the job takes it as the default
// or a dialog sends it back.
inline constexpr std::string_view kMsgQueueDefaultKey =
    "ERROR: The {OVSecureKey} is the queue's default, which anyone who can reach the print server can read, "
    "so it keeps the job from no one. Type a key of your own; an administrator removes the default with: "
    "lpadmin -p {queue} -o OVSecureKey=None. Job not printed."sv;
// A secure job with no key at all: never printed in the open.
inline constexpr std::string_view kMsgSecureWithoutKey =
    "ERROR: Secure print needs a {OVSecureKey} of four digits (0-9), and the job has none. Job not printed."sv;
// A name from beyond our dialog that the PPD's text option would not take,
// and a name from any source that is not UTF-8 text.
inline constexpr std::string_view kMsgUserNameTooLong =
    "ERROR: The {OVUserName} is longer than 255 bytes. Job not printed."sv;
inline constexpr std::string_view kMsgSectionNameTooLong =
    "ERROR: The {OVSectionName} is longer than 255 bytes. Job not printed."sv;
inline constexpr std::string_view kMsgUserNameNotText =
    "ERROR: The {OVUserName} is not valid UTF-8 text. Job not printed."sv;
inline constexpr std::string_view kMsgSectionNameNotText =
    "ERROR: The {OVSectionName} is not valid UTF-8 text. Job not printed."sv;
// The most bytes of a name from beyond our dialog, as the PPD's text
// options declare it.
inline constexpr std::size_t kNameMaxBytes = 255;
// Followed by ": " and the system's error text. The printer stream is
// incomplete, so the job fails.
inline constexpr std::string_view kMsgWriteOutput = "ERROR: unable to write the print stream to standard output"sv;

// Environment variables: the printer's PPD, the queue's name, and the
// job's locale (the scheduler sets LANG from the job's language; the
// others, when set, come first, as for any program).
inline constexpr const char* kEnvPPD = "PPD";
inline constexpr const char* kEnvPrinter = "PRINTER";
inline constexpr const char* kEnvLocale[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
// After a refusal, an empty INFO line: the queue's state message, which
// every user sees, is the latest line the filter wrote, while the job's own
// keeps the first ERROR line (the reason).
inline constexpr std::string_view kMsgClearPrinterState = "INFO: "sv;

// Job options (names compare without regard to case in cupsGetOption).
inline constexpr const char* kOptJobName = "com.apple.print.JobInfo.PMJobName";
inline constexpr const char* kOptJobOwner = "com.apple.print.JobInfo.PMJobOwner";
inline constexpr const char* kOptJobAccount = "OVJobAccount";
inline constexpr const char* kOptUserName = "orvanta.printers.QX210.userName";
inline constexpr const char* kOptSectionName = "orvanta.printers.QX210.sectionName";
inline constexpr const char* kOptPrintMode = "OVPrintMode";
inline constexpr const char* kOptSecureKey = "orvanta.printers.QX210.SecureKey";
inline constexpr const char* kOptDuplicateJob = "OVDuplicateJob";
inline constexpr const char* kOptBrightness = "OVBrightness";
inline constexpr const char* kOptContrast = "OVContrast";
inline constexpr const char* kOptEconoMode = "OVEconoMode";
inline constexpr const char* kOptBorder = "com.apple.print.PrintSettings.PMBorder..b.";
inline constexpr const char* kOptCopies = "com.apple.print.PrintSettings.PMCopies..n.";
// Every option of our print dialog's own begins so (case ignored): a job
// that carries one comes from our dialog.
inline constexpr std::string_view kDialogOptionPrefix = "orvanta.printers.QX210."sv;

// The PPD's text options, which dialogs that show the PPD fill (GTK, the
// CUPS web interface): the choice "None", or a custom value "Custom.TEXT"
// (a bare TEXT from a dialog that has not read the PPD yet). Their queue
// defaults are the PPD's "*Default" lines of the same names.
inline constexpr const char* kOptTextUserName = "OVUserName";
inline constexpr const char* kOptTextSectionName = "OVSectionName";
inline constexpr const char* kOptTextSecureKey = "OVSecureKey";
inline constexpr const char* kTextChoiceNone = "None";
// A bare "Custom" with no text after it: what Qt sends for such an option
// that the user did not touch when its default is a custom value.
inline constexpr const char* kTextChoiceCustom = "Custom";
inline constexpr std::string_view kCustomValuePrefix = "Custom."sv;
inline constexpr const char* kPPDDefaultPrefix = "Default";

// Standard IPP job attributes. The scheduler hands every job attribute on
// to the filters in argument 5; the PPD's cupsJobPassword, cupsJobAccountId
// and cupsJobAccountingUserId only make the queue advertise the first three
// to clients (job-password-supported and the like). Their values are plain
// UTF-8 text. job-billing is the billing field of GTK's and Qt's dialogs.
inline constexpr const char* kOptJobPassword = "job-password";
inline constexpr const char* kOptJobPasswordEncryption = "job-password-encryption";
inline constexpr const char* kOptAccountingUserId = "job-accounting-user-id";
inline constexpr const char* kOptAccountId = "job-account-id";
inline constexpr const char* kOptJobBilling = "job-billing";
// The one job-password-encryption under which the password is the key.
inline constexpr const char* kPasswordEncryptionNone = "none";
// A secure print key: exactly this many ASCII digits.
inline constexpr std::size_t kSecureKeyDigits = 4;

// Our PPD keyword: "True" lets the spooler's title and user arguments name
// the job and its owner when no option does.
inline constexpr const char* kPPDJobInfoFromSpooler = "OVJobInfoFromSpooler";
// Our PPD keyword: "True" lets the spooler's user argument be the user name
// of a job with job accounting on that no option names a user for.
inline constexpr const char* kPPDAccountingUserFromSpooler = "OVAccountingUserFromSpooler";

// Option values, compared without regard to case.
inline constexpr const char* kValueTrue = "true";
inline constexpr const char* kValueFalse = "false";
inline constexpr const char* kModePrint = "Print";
inline constexpr const char* kModeSecure = "Secure";
inline constexpr const char* kModeStore = "Store";
inline constexpr const char* kModeHold = "Hold";
inline constexpr const char* kModeProof = "Proof";

// PJL header lines. "%s" takes the value; a value between quotes is written
// in its quoted safe form (see PJLSanitize.h).
inline constexpr std::string_view kPJLStringCodeSet = "@PJL SET STRINGCODESET = UTF8"sv;
inline constexpr std::string_view kPJLJobName = "@PJL JOB NAME = \"%s\""sv;
inline constexpr std::string_view kPJLUserName = "@PJL SET USERNAME = \"%s\""sv;
inline constexpr std::string_view kPJLCredUserName = "@PJL SET LJOBCREDUSERNAME = \"%s\""sv;
inline constexpr std::string_view kPJLOVPUserName = "@PJL SET OVPUSERNAME = \"%s\""sv;
inline constexpr std::string_view kPJLCredDeptId = "@PJL SET LJOBCREDDEPTID = \"%s\""sv;
inline constexpr std::string_view kPJLOVPSectionName = "@PJL SET OVPSECTIONNAME = \"%s\""sv;
inline constexpr std::string_view kPJLHold = "@PJL SET HOLD = %s"sv;
inline constexpr std::string_view kPJLHoldType = "@PJL SET HOLDTYPE = %s"sv;
inline constexpr std::string_view kPJLHoldKey = "@PJL SET HOLDKEY = \"%s\""sv;
inline constexpr std::string_view kPJLDuplicateHeldJobs = "@PJL SET LDUPLICATEHELDJOBS = %s"sv;
inline constexpr std::string_view kPJLColorCorrection = "@PJL SET LCOLORCORRECTION = %s"sv;
inline constexpr std::string_view kPJLBrightness = "@PJL SET LIMAGEBRIGHTNESS = %s"sv;
inline constexpr std::string_view kPJLContrast = "@PJL SET LIMAGECONTRAST = %s"sv;
inline constexpr std::string_view kPJLEconoMode = "@PJL SET ECONOMODE = %s"sv;
inline constexpr std::string_view kPJLDensity = "@PJL SET DENSITY = %s"sv;

// Words written into the PJL lines.
inline constexpr std::string_view kWordOn = "ON"sv;
inline constexpr std::string_view kWordOff = "OFF"sv;
inline constexpr std::string_view kWordPrivate = "PRIVATE"sv;
inline constexpr std::string_view kWordPublic = "PUBLIC"sv;
inline constexpr std::string_view kWordStore = "STORE"sv;
inline constexpr std::string_view kWordProof = "PROOF"sv;
inline constexpr std::string_view kWordSave = "SAVE"sv;
inline constexpr std::string_view kWordDelete = "DELETE"sv;
inline constexpr std::string_view kWordAuto = "AUTO"sv;
inline constexpr std::string_view kWordZero = "0"sv;
inline constexpr std::string_view kWordDensityEcono = "1"sv;

// PostScript rewrites of the pass-through.
inline constexpr std::string_view kPSNumCopiesComment = "%RBINumCopies:"sv;
// Written before each "%RBINumCopies:" line of a held job with copies; the
// number goes between the two halves of the third line.
inline constexpr std::string_view kPSCollateBegin = "%!\n%Set collate copies = copy:\n<< /CollatedCopies "sv;
inline constexpr std::string_view kPSCollateEnd = " >> setuserparams\n%EndUserSetup\n"sv;
inline constexpr std::string_view kPSTranslate = "translate"sv;
inline constexpr std::string_view kPSScale = "scale"sv;
inline constexpr std::string_view kPSBorderProc = "ESPrs"sv;
// A scale line is read with "%f %f translate %f %f scale" and counts when
// at least three numbers are read; the third is the scale. The scan stops
// after that third number: the rest of the format could only add a fourth,
// so the lines that count and their scale are the same.
inline constexpr const char* kPSScanTranslateScale = "%f %f translate %f";
inline constexpr const char* kPSScanBorder = "%f %f %f %f ESPrs";
// The corrected rectangle is "%.2f %.2f %.2f %.2f ESPrs\r\n": four numbers
// with a space between, then this.
inline constexpr std::string_view kPSBorderLineEnd = " ESPrs\r\n"sv;
inline constexpr std::string_view kPSEndComment = "%%EOF\n"sv;
inline constexpr char kCtrlD = '\x04';

}  // namespace tarnfilter
