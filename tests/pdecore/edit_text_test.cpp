// The edit text table and the moving of entry texts to and from the model
// dictionary in their encoded form.
#include <gtest/gtest.h>

#include <string>

#include "EditInfoTestTable.h"
#include "JobAccountEditRows.h"
#include "SecurityEditRows.h"
#include "platform/AppKit.h"
#include "pdecore/Constants.h"
#include "pdecore/CredentialStrings.h"
#include "pdecore/EditText.h"

namespace {

// The wrapper adopts the reference that the create call returns, so the string is released with
// it. Calls such as Str("abc").get() rely on the temporary living to the end of the full
// expression; storing only the raw pointer would leave it dangling.
CFRef<CFStringRef> Str(std::string_view utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8)); }

// Returns an unowned constant string, so no caller releases it or wraps it in a CFRef.
CFStringRef Key(const char* key) { return CFStringMakeConstant(key); }

// ------------------------------------------------------------ table queries

// The key looked up, and the row it must answer with (its own key aside).
struct RowCase {
  const char* name;
  const char* key;
  EditInfo row;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class EditInfoLookup : public testing::TestWithParam<RowCase> {};

TEST_P(EditInfoLookup, AnswersTheRowOfTheKeyConstant) {
  const RowCase& c = GetParam();
  EXPECT_EQ(GetEditTextType(c.key), c.row.type);
  EXPECT_EQ(GetEditTextMaxLength(c.key), c.row.maxLength);
  EXPECT_EQ(IsEditTextPassword(c.key), c.row.isPassword);
  EXPECT_EQ(IsEditTextRequired(c.key), c.row.isRequired);
}

// An equal text in another array is not the key constant.
constexpr char kUserNameCopy[] = "orvanta.printers.QX210.userName";
// What a key without a row answers.
constexpr EditInfo kNoRow = {nullptr, EditTextTypeWideChar, 0, false, false};

const RowCase kRowCases[] = {
    {"UserName", kOVSettingsKeyUserName, kJobAccountUserNameEditRow},
    {"SectionName", kOVSettingsKeySectionName, kJobAccountSectionNameEditRow},
    {"SecureKey", kOVSettingsKeySecureKey, kSecurityKeyEditRow},
    {"PPDOptionWithoutRow", kPPDKeywordJobAccount, kNoRow},
    {"NullKey", nullptr, kNoRow},
    {"EqualTextOtherObject", kUserNameCopy, kNoRow},
};

// GoogleTest takes only letters, digits and underscores in these names and needs them to be
// distinct, so a new case must follow that too.
INSTANTIATE_TEST_SUITE_P(Table, EditInfoLookup, testing::ValuesIn(kRowCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected count comes from the header with the test table, so adding a row there means
// raising kTestEditInfoRows as well.
TEST(EditInfoTable, SizeCountsTheRowsBeforeTheClosingRow) { EXPECT_EQ(GetEditInfoTableSize(), kTestEditInfoRows); }

// ------------------------------------------------------------ load and save

class EditTextStore : public testing::Test {
 protected:
  // Gives a borrowed reference, null when there is no entry. The cast checks nothing, so use it
  // only where the entry is a string or absent.
  CFStringRef StoredAt(const char* key) const {
    return static_cast<CFStringRef>(CFDictionaryGetValue(dictionary_.get(), Key(key)));
  }
  // Puts the value in as it is, past the encoding of the savers, so that tests can plant entries
  // no saver would write.
  void Store(const char* key, CFTypeRef value) { CFDictionarySetValue(dictionary_.get(), Key(key), value); }

  // GoogleTest builds a new fixture object for each test, so no entry carries over from one test
  // to the next.
  CFRef<CFMutableDictionaryRef> dictionary_ = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
};

TEST_F(EditTextStore, SavesTheEncodedFormThatLoadsBack) {
  SaveEditText(dictionary_.get(), Key(kOVSettingsKeyUserName), Str("abc").get());
  // The stored form is two hex digits per UTF-8 byte: "a", "b", "c" are 61, 62, 63.
  EXPECT_EQ(CFStringToStdString(StoredAt(kOVSettingsKeyUserName)), "616263");
  CFRef<CFStringRef> loaded;
  LoadEditText(dictionary_.get(), Key(kOVSettingsKeyUserName), &loaded);
  EXPECT_EQ(CFStringToStdString(loaded.get()), "abc");
}

TEST_F(EditTextStore, NumberFormKeepsLeadingZeros) {
  SaveEditTextNumber(dictionary_.get(), Key(kOVSettingsKeySecureKey), Str("0042").get());
  // The digits are encoded as characters, 30 30 34 32, not as a value; passing through an integer
  // would turn "0042" into 42.
  EXPECT_EQ(CFStringToStdString(StoredAt(kOVSettingsKeySecureKey)), "30303432");
  CFRef<CFStringRef> loaded;
  LoadEditTextNumber(dictionary_.get(), Key(kOVSettingsKeySecureKey), &loaded);
  EXPECT_EQ(CFStringToStdString(loaded.get()), "0042");
}

// Values that must not change what is stored: the entry keeps the earlier
// text.
struct UnsavedCase {
  const char* name;
  // A function rather than a ready string, so each call makes a new value that the caller owns,
  // and no Core Foundation object is created during static initialization.
  CFRef<CFStringRef> (*value)();
};

void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes from WithParamInterface because EditTextStore already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class EditTextNotSaved : public EditTextStore, public testing::WithParamInterface<UnsavedCase> {};

TEST_P(EditTextNotSaved, LeavesTheEarlierEntryInEveryForm) {
  CFRef<CFStringRef> earlier = Str("616263");
  using Saver = void (*)(CFMutableDictionaryRef, CFStringRef, CFStringRef);
  // The password saver appears twice, since its two numbers choose the coder: -1 gives the plain
  // one, 7 and 9 the keyed one. Both must reject the same values.
  const Saver savers[] = {
      SaveEditText,
      SaveEditTextNumber,
      [](CFMutableDictionaryRef d, CFStringRef k, CFStringRef v) { SaveEditTextPassword(d, k, -1, -1, v); },
      [](CFMutableDictionaryRef d, CFStringRef k, CFStringRef v) { SaveEditTextPassword(d, k, 7, 9, v); },
  };
  for (Saver save : savers) {
    // Restored before each saver, so that one saver's overwrite cannot affect the result of the
    // next.
    Store(kOVSettingsKeyUserName, earlier.get());
    CFRef<CFStringRef> value = GetParam().value();
    save(dictionary_.get(), Key(kOVSettingsKeyUserName), value.get());
    // Compares the objects, not their texts: even writing back a new string with the same
    // characters would fail.
    EXPECT_EQ(StoredAt(kOVSettingsKeyUserName), earlier.get());
  }
}

const UnsavedCase kUnsavedCases[] = {
    {"Empty", [] { return Str(""); }},
    {"Null", [] { return CFRef<CFStringRef>(); }},
    // 256 UTF-8 bytes: past what the coders take.
    {"TooLongToEncode", [] { return Str(std::string(256, 'a')); }},
    // An unpaired surrogate has no UTF-8 form.
    {"NotConvertible",
     [] {
       const UniChar lone[] = {u'a', 0xD800};
       // The length is passed because the array has no terminator.
       return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(lone, 2));
     }},
};

INSTANTIATE_TEST_SUITE_P(Values, EditTextNotSaved, testing::ValuesIn(kUnsavedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Saving an empty text is no way to clear an entry: the next load still returns "Sales".
TEST_F(EditTextStore, EmptySaveKeepsWhatALaterLoadReads) {
  SaveEditText(dictionary_.get(), Key(kOVSettingsKeySectionName), Str("Sales").get());
  SaveEditText(dictionary_.get(), Key(kOVSettingsKeySectionName), Str("").get());
  CFRef<CFStringRef> loaded;
  LoadEditText(dictionary_.get(), Key(kOVSettingsKeySectionName), &loaded);
  EXPECT_EQ(CFStringToStdString(loaded.get()), "Sales");
}

// A number, a dictionary and a missing entry are treated alike by all three loaders: the output
// argument is not written. An entry that is a string but cannot be decoded behaves differently and
// sets it to null.
TEST_F(EditTextStore, EntryThatIsNoStringLoadsNothing) {
  const int32_t number = 1234;
  CFRef<CFNumberRef> stored = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberSInt32Type, &number));
  CFRef<CFMutableDictionaryRef> nested = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  const CFTypeRef entries[] = {stored.get(), nested.get(), nullptr};
  for (CFTypeRef entry : entries) {
    if (entry != nullptr) {
      Store(kOVSettingsKeyUserName, entry);
    } else {
      // The round before left the nested dictionary under this key, so the missing-entry case has
      // to remove it first.
      CFDictionaryRemoveValue(dictionary_.get(), Key(kOVSettingsKeyUserName));
    }
    // Starting from a real string tells "not written" apart from "set to null".
    CFRef<CFStringRef> out = Str("kept");
    LoadEditText(dictionary_.get(), Key(kOVSettingsKeyUserName), &out);
    LoadEditTextNumber(dictionary_.get(), Key(kOVSettingsKeyUserName), &out);
    LoadEditTextPassword(dictionary_.get(), Key(kOVSettingsKeyUserName), 1, 2, &out);
    EXPECT_EQ(CFStringToStdString(out.get()), "kept");
  }
}

TEST_F(EditTextStore, EntryThatDoesNotDecodeLoadsNull) {
  Store(kOVSettingsKeyUserName, CFSTR("FF"));
  CFRef<CFStringRef> out = Str("kept");
  LoadEditText(dictionary_.get(), Key(kOVSettingsKeyUserName), &out);
  // FF is well-formed hex, but the byte 0xFF never occurs in UTF-8, so the decoding fails and the
  // earlier "kept" is replaced by null.
  EXPECT_FALSE(out);
}

// A -1 in either position is enough to select the plain coders: the save below has it first, the
// load has it second.
TEST_F(EditTextStore, PasswordFormTakesTheKeyedCodersOnlyWithoutMinusOne) {
  // The keyed encoder keeps nothing of the text; the plain one encodes it.
  SaveEditTextPassword(dictionary_.get(), Key(kOVSettingsKeyUserName), 7, 9, Str("abc").get());
  EXPECT_EQ(CFStringToStdString(StoredAt(kOVSettingsKeyUserName)), "");
  SaveEditTextPassword(dictionary_.get(), Key(kOVSettingsKeyUserName), -1, 9, Str("abc").get());
  EXPECT_EQ(CFStringToStdString(StoredAt(kOVSettingsKeyUserName)), "616263");

  // The keyed decoder cuts at "+" ("a+b"), the plain one does not.
  Store(kOVSettingsKeyUserName, CFSTR("612B62"));
  CFRef<CFStringRef> keyed;
  LoadEditTextPassword(dictionary_.get(), Key(kOVSettingsKeyUserName), 7, 9, &keyed);
  // The entry decodes to the bytes 61 2B 62, and 2B is the "+" where the keyed decoder stops.
  EXPECT_EQ(CFStringToStdString(keyed.get()), "a");
  CFRef<CFStringRef> plain;
  LoadEditTextPassword(dictionary_.get(), Key(kOVSettingsKeyUserName), 7, -1, &plain);
  EXPECT_EQ(CFStringToStdString(plain.get()), "a+b");
}

// ------------------------------------------------------------ the form of a row

template <class T>
CFRef<T*> Make() {
  // Adopting takes over the reference the new object starts with, so the control goes away with
  // the wrapper.
  return CFRef<T*>::adopt(new T());
}

// The type of the key is asked before the class of the control, so the order of these checks
// decides the first case.
TEST(EditTextForm, NumericFirstThenTheControlsClass) {
  CFRef<NSTextField*> plain = Make<NSTextField>();
  CFRef<NSSecureTextField*> secure = Make<NSSecureTextField>();
  ControlTableEntry row;
  row.kind = kEditText;

  row.ppdKey = kOVSettingsKeySecureKey;
  row.control = secure.get();
  // The control is a secure field, yet the numeric key wins. With the user name key below, the
  // same control gives the password form.
  EXPECT_EQ(GetEditTextForm(&row), EditTextForm::kNumber);
  row.ppdKey = kOVSettingsKeyUserName;
  EXPECT_EQ(GetEditTextForm(&row), EditTextForm::kPassword);
  row.control = plain.get();
  EXPECT_EQ(GetEditTextForm(&row), EditTextForm::kText);
  // A null row falls back to plain text instead of failing.
  EXPECT_EQ(GetEditTextForm(nullptr), EditTextForm::kText);
}

// The same key pair is passed for every form, but only the password form may use it.
TEST(EditTextForm, DispatchReachesTheChosenForm) {
  CFRef<CFMutableDictionaryRef> dictionary = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
  const EditTextPasswordKeys keyed{7, 9};
  SaveEditTextWithForm(EditTextForm::kPassword, dictionary.get(), Key(kOVSettingsKeyUserName), keyed, Str("abc").get());
  EXPECT_EQ(CFStringToStdString(
                static_cast<CFStringRef>(CFDictionaryGetValue(dictionary.get(), Key(kOVSettingsKeyUserName)))),
            "");
  SaveEditTextWithForm(EditTextForm::kText, dictionary.get(), Key(kOVSettingsKeyUserName), keyed, Str("a+b").get());
  CFRef<CFStringRef> text;
  LoadEditTextWithForm(EditTextForm::kText, dictionary.get(), Key(kOVSettingsKeyUserName), keyed, &text);
  // The text form ignores the keys 7 and 9, so the part after "+" survives; the password form
  // below reads the same entry and stops at "a".
  EXPECT_EQ(CFStringToStdString(text.get()), "a+b");
  CFRef<CFStringRef> password;
  LoadEditTextWithForm(EditTextForm::kPassword, dictionary.get(), Key(kOVSettingsKeyUserName), keyed, &password);
  EXPECT_EQ(CFStringToStdString(password.get()), "a");
}

// ------------------------------------------------------------ control queries

TEST(EditTextControl, EmptinessAndLengthInUnits) {
  CFRef<NSTextField*> field = Make<NSTextField>();
  EXPECT_TRUE(IsEmptyEditText(field.get()));
  EXPECT_EQ(GetLengthEditText(field.get()), 0);
  field->setStringValue(Str("a\U00020000").get());
  EXPECT_FALSE(IsEmptyEditText(field.get()));
  // The length counts UTF-16 units: "a" takes one and U+20000, outside the basic plane, takes a
  // surrogate pair, so 1 + 2 = 3.
  EXPECT_EQ(GetLengthEditText(field.get()), 3);
  field->setStringValue(Str(" ").get());
  // Blanks count as content; the text is not trimmed before the check.
  EXPECT_FALSE(IsEmptyEditText(field.get()));
  // A null control is reported as not empty although its length is 0, so neither answer can be
  // derived from the other.
  EXPECT_FALSE(IsEmptyEditText(nullptr));
  EXPECT_EQ(GetLengthEditText(nullptr), 0);
}

}  // namespace
