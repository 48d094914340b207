// The model dictionary inside the print settings: both lookups with their
// messages, copying to the top level at print time, reading PPD choices and
// writing them with their PPD marks.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/CoreContext.h"
#include "pdecore/PrintSettingsAccess.h"
#include "pdecore/TicketStore.h"

namespace {

using coretest::DialogJob;
using coretest::PPDHeader;
using coretest::Str;
using coretest::TempPPD;

// Checks how a job's print settings keep the panels' choices: one root dictionary per model code,
// and inside it one dictionary per printer queue. ticketGetModelDictionary finds the inner one
// from the settings and the session, while PDECoreGetModelDictionary goes through the context that
// PDECoreOnInitialize fills, so the fixture runs that call before a test body. Tests write through
// the returned dictionary and then look at the top level, the log or the PPD marks. UpdateTicket
// adds a PPD option on top, to follow a choice index into both the dictionary and the marks.
const std::string kTicketPPD = PPDHeader() + R"PPD(
*OpenUI *OVJobAccount/Job Accounting: Boolean
*DefaultOVJobAccount: False
*OVJobAccount False/Off: ""
*OVJobAccount True/On: ""
*CloseUI: *OVJobAccount
*OpenUI *OVPrintMode/Print Mode: PickOne
*DefaultOVPrintMode: Print
*OVPrintMode Print/Normal Print: ""
*OVPrintMode Secure/Secure Print: ""
*CloseUI: *OVPrintMode
)PPD";

// The settings hand back untyped values, so the type ID is compared before the cast. Null is
// tested first because CFGetTypeID needs a real object. A missing value and one of another type
// both come out as null.
CFDictionaryRef AsDictionary(CFTypeRef value) {
  return value != nullptr && CFGetTypeID(value) == CFDictionaryGetTypeID() ? static_cast<CFDictionaryRef>(value)
                                                                           : nullptr;
}

// A job on the QX210 PPD whose panel context is set up.
class TicketStore : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes googletest skip the test body, so no test runs on a null PPD.
    ASSERT_NE(ppd_.get(), nullptr);
    PDECoreOnInitialize(&job_.record);
    // Several tests compare the whole log, so whatever the set-up logged is dropped first.
    NSLogClearLines();
  }

  // Looks the root up afresh on each call, so it also sees a root that a lookup has replaced in
  // the meantime.
  CFDictionaryRef modelRoot() const { return AsDictionary(job_.topLevel(kOVModelCode)); }

  // Must stay ahead of job_: members are built in declaration order and destroyed in reverse, so
  // the PPD is open before the job takes its pointer and closes after the job is gone.
  TempPPD ppd_{kTicketPPD};
  DialogJob job_{ppd_.get(), "Office"};
};

TEST_F(TicketStore, FirstLookupMakesTheRootAndThePrintersEmptyDictionary) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(job_.settings(), job_.session());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(model), 0);
  CFDictionaryRef root = modelRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(CFDictionaryGetCount(root), 1);
  // Compares addresses, not contents: the root holds the very dictionary the caller got, so an
  // entry written through it lands in the settings without a further store.
  EXPECT_EQ(CFDictionaryGetValue(root, CFSTR("Office")), model);
  EXPECT_EQ(ticketGetModelDictionary(job_.settings(), job_.session()), model);
  // The context's lookup reaches the same dictionary while the printer stays.
  EXPECT_EQ(PDECoreGetModelDictionary(&job_.record), model);
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST_F(TicketStore, WithoutACurrentPrinterOnlyTheRootIsMade) {
  // A second job with no printer name; the fixture's own job always has "Office".
  DialogJob job(ppd_.get(), nullptr);
  EXPECT_EQ(ticketGetModelDictionary(job.settings(), job.session()), nullptr);
  const CFDictionaryRef root = AsDictionary(job.topLevel(kOVModelCode));
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CFDictionaryGetCount(root), 0);
  EXPECT_EQ(ticketGetPrintQueueName(job.session()), nullptr);
  // The session is a valid one with a printer, so only the null settings can cause the null
  // result.
  EXPECT_EQ(ticketGetModelDictionary(nullptr, job_.session()), nullptr);
}

TEST_F(TicketStore, RootThatIsNotADictionaryGivesNull) {
  // Puts a string under the model code, where the lookups expect the root dictionary.
  OVPrintSettingsSetItem(job_.settings(), CFSTR("QX210"), CFSTR("not a dictionary"), false);
  EXPECT_EQ(ticketGetModelDictionary(job_.settings(), job_.session()), nullptr);
  EXPECT_EQ(PDECoreGetModelDictionary(&job_.record), nullptr);
  // Both lookups failed but the log has a single line, so ticketGetModelDictionary reports nothing
  // itself and the message comes from the context's lookup.
  EXPECT_EQ(NSLogCopyLines(), std::vector<std::string>{"PDECoreGetModelDictionary error3"});
}

// Dictionaries stored read-only (restored settings, another writer) are
// replaced by writable copies with the same entries, so that nothing the
// panels store is refused and lost.
TEST_F(TicketStore, ReadOnlyDictionariesBecomeWritableCopies) {
  const CFTypeRef modelKeys[] = {CFSTR("OVJobAccount")};
  const CFTypeRef modelValues[] = {CFSTR("True")};
  // CFDictionaryCreate makes an immutable dictionary; the root below is immutable too, so both
  // levels have to be replaced before the write further down can work.
  const auto model = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(modelKeys, modelValues, 1));
  const CFTypeRef rootKeys[] = {CFSTR("Office")};
  const CFTypeRef rootValues[] = {model.get()};
  const auto root = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(rootKeys, rootValues, 1));
  OVPrintSettingsSetItem(job_.settings(), CFSTR("QX210"), root.get(), false);

  CFMutableDictionaryRef writable = ticketGetModelDictionary(job_.settings(), job_.session());
  ASSERT_NE(writable, nullptr);
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(writable, CFSTR("OVJobAccount")), CFSTR("True")));
  CFDictionarySetValue(writable, CFSTR("orvanta.printers.QX210.userName"), CFSTR("616263"));
  CFStringRef stored = nullptr;
  // Reading back through the context shows that the writable copy took its place in the settings.
  // A copy left detached would accept the write, but this call would not find the entry.
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, CFSTR("orvanta.printers.QX210.userName"), &stored), 0);
  EXPECT_TRUE(CFEqual(stored, CFSTR("616263")));
}

TEST_F(TicketStore, ContextLookupMessages) {
  struct Case {
    const char* name;
    bool withModel;
    bool withPrinter;
    bool withSettings;
    std::vector<std::string> lines;
  };
  // The number after error1 tells the causes apart: 0 when the product name is missing, -1 when
  // the settings are. In both cases error3 follows from the failed lookup. A missing queue name
  // gives error3 alone.
  const Case cases[] = {
      {"NoModelCode", false, true, true, {"PDECoreGetModelDictionary error1:0", "PDECoreGetModelDictionary error3"}},
      {"NoSettings", true, true, false, {"PDECoreGetModelDictionary error1:-1", "PDECoreGetModelDictionary error3"}},
      {"NoPrinter", true, false, true, {"PDECoreGetModelDictionary error3"}},
  };
  for (const Case& c : cases) {
    DialogJob job(ppd_.get(), "Office");
    PDECoreOnInitialize(&job.record);
    // Each case spoils its input only after initialization, which would otherwise fill the context
    // again.
    if (!c.withModel) job.context.ppdProductName.reset();
    if (!c.withPrinter) job.context.printQueueName.reset();
    if (!c.withSettings) job.callback()->setPrintSettings(nullptr);
    NSLogClearLines();
    EXPECT_EQ(PDECoreGetModelDictionary(&job.record), nullptr) << c.name;
    EXPECT_EQ(NSLogCopyLines(), c.lines) << c.name;
  }
}

TEST_F(TicketStore, CopyToRootCopiesTheCurrentPrintersEntries) {
  // An older value at the top level, so the copy must overwrite "False" with "True" and not merely
  // add what is missing.
  OVPrintSettingsSetItem(job_.settings(), CFSTR("OVJobAccount"), CFSTR("False"), false);
  CFMutableDictionaryRef model = ticketGetModelDictionary(job_.settings(), job_.session());
  const int32_t number = 3;
  const auto three = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &number));
  CFDictionarySetValue(model, CFSTR("OVJobAccount"), CFSTR("True"));
  CFDictionarySetValue(model, CFSTR("orvanta.printers.QX210.userName"), CFSTR("616263"));
  CFDictionarySetValue(model, CFSTR("count"), three.get());
  // A number as the key: it counts among the four entries of the dictionary but cannot name a job
  // option.
  CFDictionarySetValue(model, three.get(), CFSTR("number key"));

  EXPECT_EQ(ticketCopyToRoot(job_.settings(), job_.session()), 0);
  EXPECT_TRUE(CFEqual(job_.topLevel("OVJobAccount"), CFSTR("True")));
  EXPECT_TRUE(CFEqual(job_.topLevel("orvanta.printers.QX210.userName"), CFSTR("616263")));
  // Same address as the number stored above, so a value that is not a string is copied to the top
  // level as well.
  EXPECT_EQ(job_.topLevel("count"), three.get());
  // The model dictionary stays as it was.
  EXPECT_EQ(CFDictionaryGetCount(model), 4);

  // Only string keys and string values become job options.
  int count = 0;
  cups_option_t* options = nullptr;
  ASSERT_EQ(PMPrintSettingsCopyJobOptions(job_.settings(), &count, &options), noErr);
  EXPECT_STREQ(cupsGetOption("OVJobAccount", count, options), "True");
  EXPECT_STREQ(cupsGetOption("orvanta.printers.QX210.userName", count, options), "616263");
  cupsFreeOptions(count, options);
}

TEST_F(TicketStore, CopyToRootWithAnEmptyModelDictionaryChangesNothing) {
  OVPrintSettingsSetItem(job_.settings(), CFSTR("OVJobAccount"), CFSTR("False"), false);
  // Called for its side effect: it creates the root and the empty printer dictionary. Done after
  // the snapshot, that creation would itself show up as a difference.
  ticketGetModelDictionary(job_.settings(), job_.session());
  // The lambda turns the out parameter into a return value, so that the reference can be adopted
  // and is released at the end of the test.
  const auto before = CFRef<CFDataRef>::adopt([&] {
    CFDataRef data = nullptr;
    PMPrintSettingsCreateDataRepresentation(job_.settings(), &data, kPMDataFormatXMLDefault);
    return data;
  }());
  EXPECT_EQ(ticketCopyToRoot(job_.settings(), job_.session()), 0);
  CFDataRef after = nullptr;
  PMPrintSettingsCreateDataRepresentation(job_.settings(), &after, kPMDataFormatXMLDefault);
  EXPECT_TRUE(CFEqual(before.get(), after));
  CFRelease(after);
}

TEST_F(TicketStore, PrintingToAnotherPrinterCopiesOnlyItsEntries) {
  CFDictionarySetValue(ticketGetModelDictionary(job_.settings(), job_.session()), CFSTR("OVJobAccount"), CFSTR("True"));
  // From here the session's printer is "Lobby", so the next lookup creates a second dictionary
  // beside the one for "Office".
  job_.setPrinter("Lobby");
  CFDictionarySetValue(ticketGetModelDictionary(job_.settings(), job_.session()), CFSTR("OVPrintMode"),
                       CFSTR("Secure"));
  ticketCopyToRoot(job_.settings(), job_.session());
  EXPECT_EQ(job_.topLevel("OVJobAccount"), nullptr);
  EXPECT_TRUE(CFEqual(job_.topLevel("OVPrintMode"), CFSTR("Secure")));
  // Office's dictionary stays in the root with its entry, ready for a return to that printer.
  EXPECT_EQ(CFDictionaryGetCount(modelRoot()), 2);
}

// A model dictionary entry under the model code itself replaces the model
// root at the top level; the copy goes on over entries that stay valid.
TEST_F(TicketStore, CopyingAnEntryNamedLikeTheRootIsSafe) {
  CFMutableDictionaryRef model = ticketGetModelDictionary(job_.settings(), job_.session());
  CFDictionarySetValue(model, CFSTR("QX210"), CFSTR("model"));
  CFDictionarySetValue(model, CFSTR("OVJobAccount"), CFSTR("True"));
  // Storing "QX210" drops the root that held the model dictionary while its entries are still
  // being copied. The test does not use model after this call for the same reason.
  ticketCopyToRoot(job_.settings(), job_.session());
  EXPECT_TRUE(CFEqual(job_.topLevel("QX210"), CFSTR("model")));
  EXPECT_TRUE(CFEqual(job_.topLevel("OVJobAccount"), CFSTR("True")));
}

TEST_F(TicketStore, ReadingAChoiceTakesOnlyStrings) {
  CFMutableDictionaryRef model = PDECoreGetModelDictionary(&job_.record);
  const int32_t number = 1;
  const auto one = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &number));
  CFDictionarySetValue(model, CFSTR("OVPrintMode"), CFSTR("Secure"));
  CFDictionarySetValue(model, CFSTR("OVJobAccount"), one.get());

  // A marker value: it must survive the three failed reads, which shows that the out parameter is
  // written on success only.
  CFStringRef value = CFSTR("untouched");
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, CFSTR("OVJobAccount"), &value), -1);
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, CFSTR("OVDuplicateJob"), &value), -1);
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, nullptr, &value), -1);
  EXPECT_TRUE(CFEqual(value, CFSTR("untouched")));
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, CFSTR("OVPrintMode"), &value), 0);
  // The same address as in the dictionary, so the reader hands out the stored string and not a
  // copy.
  EXPECT_EQ(value, CFDictionaryGetValue(model, CFSTR("OVPrintMode")));
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST_F(TicketStore, ReadingWithoutAModelDictionaryLogs) {
  // Only the context's copy of the queue name is cleared; the session still has its printer.
  job_.context.printQueueName.reset();
  CFStringRef value = nullptr;
  EXPECT_EQ(PDECustomGetJobTicketPPDDict(&job_.record, CFSTR("OVPrintMode"), &value), -1);
  EXPECT_EQ(NSLogCopyLines(),
            (std::vector<std::string>{"PDECoreGetModelDictionary error3", "PDECoreGetModelDictionary ERR"}));
}

// Adds the print mode option to the fixture. Its choices follow the PPD's order, so index 0 is
// "Print" and index 1 is "Secure".
class UpdateTicket : public TicketStore {
 protected:
  void SetUp() override {
    TicketStore::SetUp();
    // Marks "Print", the starting point against which the tests see a mark move or stay.
    ppdMarkDefaults(ppd_.get());
    ASSERT_TRUE(SetupPPDUIOption(&mode_, ppd_.get(), "OVPrintMode"));
  }

  // Gives null when nothing is stored under key. It needs a model dictionary, so tests that remove
  // the queue name do not call it.
  CFTypeRef stored(const char* key) {
    return CFDictionaryGetValue(PDECoreGetModelDictionary(&job_.record), CFStringMakeConstant(key));
  }

  _PPDUIOption mode_;
};

TEST_F(UpdateTicket, StoresTheChoiceAndMarksIt) {
  UpdateTicketWithPPDOption(&job_.record, &mode_, 1);
  EXPECT_TRUE(CFEqual(stored("OVPrintMode"), CFSTR("Secure")));
  EXPECT_TRUE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Secure"));
  EXPECT_FALSE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Print"));
  // The update stores and marks but leaves the option's own current index where it was.
  EXPECT_EQ(mode_.curIndex, 0);
}

TEST_F(UpdateTicket, AlreadyMarkedChoiceIsStoredAndStaysMarked) {
  UpdateTicketWithPPDOption(&job_.record, &mode_, 0);
  EXPECT_TRUE(CFEqual(stored("OVPrintMode"), CFSTR("Print")));
  EXPECT_TRUE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Print"));
}

TEST_F(UpdateTicket, IndexOutsideTheChoicesDoesNothing) {
  // Two choices make 0 and 1 the valid indexes; 2 is the first one too large.
  for (int32_t index : {-1, 2, 1000}) {
    UpdateTicketWithPPDOption(&job_.record, &mode_, index);
    EXPECT_EQ(stored("OVPrintMode"), nullptr) << index;
    EXPECT_TRUE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Print")) << index;
  }
  // Index 1 would be valid, so the null argument alone has to stop each of these two calls.
  UpdateTicketWithPPDOption(nullptr, &mode_, 1);
  UpdateTicketWithPPDOption(&job_.record, nullptr, 1);
  EXPECT_TRUE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Print"));
}

TEST_F(UpdateTicket, WithoutAModelDictionaryThePPDIsStillMarked) {
  job_.context.printQueueName.reset();
  UpdateTicketWithPPDOption(&job_.record, &mode_, 1);
  // Marking does not depend on storing: the choice reaches the PPD even though no dictionary could
  // be found.
  EXPECT_TRUE(ppdIsMarked(ppd_.get(), "OVPrintMode", "Secure"));
}

TEST_F(UpdateTicket, WithoutAPPDNothingIsStored) {
  // mode_ still comes from the fixture's PPD and is valid; what is missing is the PPD of this job.
  DialogJob job(nullptr, "Office");
  PDECoreOnInitialize(&job.record);
  UpdateTicketWithPPDOption(&job.record, &mode_, 1);
  EXPECT_EQ(CFDictionaryGetCount(PDECoreGetModelDictionary(&job.record)), 0);
}

}  // namespace
