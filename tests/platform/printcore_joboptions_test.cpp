// Job options from print settings: the top-level string entries, as the
// dialog hands them to CUPS and the filter reads them.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;
using platformtest::Str;

using Options = std::vector<std::pair<std::string, std::string>>;

// Each test writes entries into a job's print settings with Set, then has
// PMPrintSettingsCopyJobOptions turn them into CUPS options. Copy flattens the resulting C array
// into sorted pairs, so comparing it with the whole expected list also shows that no extra option
// slipped in. The tests cover which entries become options, which are left out and how their text
// is encoded. The fixture is built anew for each test, so entries never carry over.
class JobOptionsTest : public testing::Test {
 protected:
  void Set(CFStringRef key, CFTypeRef value) {
    // A failed ASSERT returns from Set alone; the test is marked failed, yet its body goes on.
    ASSERT_EQ(PMPrintSettingsSetValue(job_.settings.get(), key, value, false), noErr);
  }

  // The options, sorted: CUPS keeps its own order.
  Options Copy() {
    // Starting at -1 keeps the loop from running if the call fails without writing a count.
    int count = -1;
    cups_option_t* options = nullptr;
    EXPECT_EQ(PMPrintSettingsCopyJobOptions(job_.settings.get(), &count, &options), noErr);
    Options copied;
    for (int i = 0; i < count; ++i) {
      copied.emplace_back(options[i].name, options[i].value);
    }
    // This frees the names and values too, so they must be copied into std::string first.
    cupsFreeOptions(count, options);
    std::sort(copied.begin(), copied.end());
    return copied;
  }

  Job job_;
};

TEST_F(JobOptionsTest, NoSettingsGiveNoOptions) { EXPECT_TRUE(Copy().empty()); }

TEST_F(JobOptionsTest, StringEntriesBecomeOptionsOfTheSameNameAndValue) {
  Set(CFSTR("OVJobAccount"), CFSTR("True"));
  Set(CFSTR("orvanta.printers.QX210.userName"), CFSTR("616263"));

  const Options expected = {{"OVJobAccount", "True"}, {"orvanta.printers.QX210.userName", "616263"}};
  EXPECT_EQ(Copy(), expected);
}

TEST_F(JobOptionsTest, NamesDifferingInCaseOnlyBecomeOneOption) {
  Set(CFSTR("Copies"), CFSTR("2"));
  Set(CFSTR("copies"), CFSTR("3"));
  int count = 0;
  cups_option_t* options = nullptr;
  ASSERT_EQ(PMPrintSettingsCopyJobOptions(job_.settings.get(), &count, &options), noErr);
  EXPECT_EQ(count, 1);
  // CUPS option names ignore case, so the second spelling replaces the first value, 2, instead of
  // adding an option, and COPIES finds it.
  EXPECT_STREQ(cupsGetOption("COPIES", count, options), "3");
  cupsFreeOptions(count, options);
}

TEST_F(JobOptionsTest, OtherValuesAreSkipped) {
  const int32_t two = 2;
  auto number = Adopt(CFNumberCreate(kCFNumberSInt32Type, &two));
  auto model = Adopt(CFDictionaryCreateMutable());
  // This entry is a string, but it sits inside a dictionary. Only top-level strings count, so it
  // must not surface as an option.
  CFDictionarySetValue(model.get(), CFSTR("OVJobAccount"), CFSTR("True"));
  Set(kPMPageToPaperMappingTypeKey, number.get());
  Set(CFSTR("QX210"), model.get());
  Set(CFSTR("flag"), kCFBooleanTrue);
  Set(CFSTR("OVPrintMode"), CFSTR("Hold"));

  const Options expected = {{"OVPrintMode", "Hold"}};
  EXPECT_EQ(Copy(), expected);
}

TEST_F(JobOptionsTest, TextTravelsAsUTF8) {
  Set(CFSTR("job-name"), Str("Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC").get());
  const Options expected = {{"job-name", "Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"}};
  EXPECT_EQ(Copy(), expected);
}

TEST_F(JobOptionsTest, StringsACStringCannotCarryWholeAreSkipped) {
  // Three UTF-16 units with a zero in the middle: read as a C string the text would end after the
  // "a".
  const UniChar withNul[] = {u'a', 0, u'b'};
  // 0xD800 is the first half of a surrogate pair; without its second half it has no valid UTF-8
  // form.
  const UniChar loneSurrogate[] = {u'a', 0xD800};
  Set(CFSTR("nul"), Adopt(CFStringCreateWithCharacters(withNul, 3)).get());
  Set(CFSTR("surrogate"), Adopt(CFStringCreateWithCharacters(loneSurrogate, 2)).get());
  // Here the key is the faulty text and the value is fine, so both halves of an entry have to
  // convert.
  Set(Adopt(CFStringCreateWithCharacters(loneSurrogate, 2)).get(), CFSTR("value"));
  Set(CFSTR("kept"), CFSTR("yes"));

  const Options expected = {{"kept", "yes"}};
  EXPECT_EQ(Copy(), expected);
}

}  // namespace
