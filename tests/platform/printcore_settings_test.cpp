// Print settings values: stored by handle, so a dictionary read back and
// changed in place is the job's settings; replacement, removal, locks and
// the list of keys.
#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;

// Stores values in a job's print settings and reads them back through Get, mostly to pin down
// identity and ownership: the settings hold a reference to the object given and hand out that same
// object. Setting a null value removes the entry, and a lock protects one key without affecting
// others. The destination paper is part of the settings too, but lives outside the keyed values
// and never becomes a job option.
class PrintSettingsTest : public testing::Test {
 protected:
  CFTypeRef Get(CFStringRef key) {
    CFTypeRef value = nullptr;
    // The status is ignored because a missing key leaves value null, and the tests check for that.
    PMPrintSettingsGetValue(job_.settings.get(), key, &value);
    return value;
  }

  Job job_;
};

TEST_F(PrintSettingsTest, GetValueReturnsTheStoredObjectItself) {
  auto model = Adopt(CFDictionaryCreateMutable());
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("QX210"), model.get(), false), noErr);

  EXPECT_EQ(Get(CFSTR("QX210")), model.get());
}

TEST_F(PrintSettingsTest, DictionaryChangedInPlaceChangesTheSettings) {
  auto model = Adopt(CFDictionaryCreateMutable());
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("QX210"), model.get(), false), noErr);
  // Drops the test's own handle, so from here on the dictionary lives only through the reference
  // held by the settings.
  model.reset();

  auto* stored = CFDictionaryGetMutable(static_cast<CFDictionaryRef>(Get(CFSTR("QX210"))));
  // The dictionary read back has to be open to change, and the writes below need a valid pointer.
  ASSERT_NE(stored, nullptr);
  auto printerDictionary = Adopt(CFDictionaryCreateMutable());
  CFDictionarySetValue(stored, CFSTR("qx210_office"), printerDictionary.get());
  // The entry is added after the inner dictionary was stored, so it is seen below only if the
  // nested dictionary, too, is held by handle and not copied.
  CFDictionarySetValue(printerDictionary.get(), CFSTR("OVJobAccount"), CFSTR("True"));

  // Read from the settings again, to show that the change reached them and not just the handle
  // held above.
  const auto* again = static_cast<CFDictionaryRef>(Get(CFSTR("QX210")));
  const auto* inner = static_cast<CFDictionaryRef>(CFDictionaryGetValue(again, CFSTR("qx210_office")));
  EXPECT_TRUE(CFEqual(CFDictionaryGetValue(inner, CFSTR("OVJobAccount")), CFSTR("True")));
}

TEST_F(PrintSettingsTest, SettingsKeepAReferenceToTheirValues) {
  auto model = Adopt(CFDictionaryCreateMutable());
  const CFIndex before = CFGetRetainCount(model.get());
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("QX210"), model.get(), false), noErr);
  EXPECT_EQ(CFGetRetainCount(model.get()), before + 1);

  // A null value removes the entry, which must also give back the one reference taken when it was
  // stored.
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("QX210"), nullptr, false), noErr);
  EXPECT_EQ(CFGetRetainCount(model.get()), before);
  EXPECT_EQ(Get(CFSTR("QX210")), nullptr);
}

TEST_F(PrintSettingsTest, KeysCompareByContent) {
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("OVJobAccount"), CFSTR("True"), false), noErr);
  // Str builds the key at run time, so a lookup that compared addresses could miss it; equal text
  // has to be enough.
  EXPECT_TRUE(CFEqual(Get(platformtest::Str("OVJobAccount").get()), CFSTR("True")));
  // Unlike CUPS option names, settings keys are case sensitive.
  EXPECT_EQ(Get(CFSTR("ovjobaccount")), nullptr);
}

TEST_F(PrintSettingsTest, ReplacingAValueKeepsTheOthers) {
  PMPrintSettingsSetValue(job_.settings.get(), CFSTR("a"), CFSTR("1"), false);
  PMPrintSettingsSetValue(job_.settings.get(), CFSTR("b"), CFSTR("2"), false);
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("a"), CFSTR("3"), false), noErr);

  EXPECT_TRUE(CFEqual(Get(CFSTR("a")), CFSTR("3")));
  EXPECT_TRUE(CFEqual(Get(CFSTR("b")), CFSTR("2")));
}

TEST_F(PrintSettingsTest, LockedValueStaysWhileOthersChange) {
  ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("locked"), CFSTR("1"), true), noErr);
  // Asking for the lock again does not help: a locked key refuses a new value whatever flag comes
  // with it.
  EXPECT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("locked"), CFSTR("2"), true), kPMKeyLocked);
  EXPECT_EQ(PMPrintSettingsSetValue(job_.settings.get(), CFSTR("free"), CFSTR("3"), false), noErr);

  EXPECT_TRUE(CFEqual(Get(CFSTR("locked")), CFSTR("1")));
  EXPECT_TRUE(CFEqual(Get(CFSTR("free")), CFSTR("3")));
}

TEST_F(PrintSettingsTest, CopyKeysListsEveryEntryOnce) {
  CFArrayRef keys = nullptr;
  ASSERT_EQ(PMPrintSettingsCopyKeys(job_.settings.get(), &keys), noErr);
  // Empty settings give an empty array and not null. The array is the caller's, so Adopt takes it
  // over and releases it at the end of the statement.
  EXPECT_EQ(CFArrayGetCount(Adopt(keys).get()), 0);
  PMPrintSettingsSetValue(job_.settings.get(), CFSTR("a"), CFSTR("1"), false);
  PMPrintSettingsSetValue(job_.settings.get(), CFSTR("b"), CFSTR("2"), true);
  // Three calls but two keys: setting "a" again replaces its value and must not list it twice. The
  // locked "b" is listed like an ordinary entry.
  PMPrintSettingsSetValue(job_.settings.get(), CFSTR("a"), CFSTR("3"), false);

  ASSERT_EQ(PMPrintSettingsCopyKeys(job_.settings.get(), &keys), noErr);
  auto list = Adopt(keys);
  ASSERT_EQ(CFArrayGetCount(list.get()), 2);
  EXPECT_TRUE(CFArrayContainsValue(list.get(), CFSTR("a")));
  EXPECT_TRUE(CFArrayContainsValue(list.get(), CFSTR("b")));
  EXPECT_EQ(PMPrintSettingsCopyKeys(nullptr, &keys), kPMInvalidParameter);
  EXPECT_EQ(PMPrintSettingsCopyKeys(job_.settings.get(), nullptr), kPMInvalidParameter);
}

TEST_F(PrintSettingsTest, DestinationPaperIsKeptApartFromTheValues) {
  PMPaper paper = nullptr;
  ASSERT_EQ(PMPrintSettingsGetDestinationPaper(job_.settings.get(), &paper), noErr);
  // The job's settings start with A4, so the Letter read back below can only come from the call in
  // between.
  EXPECT_EQ(paper, job_.a4.get());

  ASSERT_EQ(PMPrintSettingsSetDestinationPaper(job_.settings.get(), job_.letter.get()), noErr);
  ASSERT_EQ(PMPrintSettingsGetDestinationPaper(job_.settings.get(), &paper), noErr);
  EXPECT_EQ(paper, job_.letter.get());

  int count = -1;
  cups_option_t* options = nullptr;
  ASSERT_EQ(PMPrintSettingsCopyJobOptions(job_.settings.get(), &count, &options), noErr);
  // Only the destination paper was set, so no option may appear. Starting count at -1 shows that
  // the call really wrote the 0.
  EXPECT_EQ(count, 0);
  cupsFreeOptions(count, options);
}

}  // namespace
