// One keystroke's work in an entry field against the normalisation it cannot
// avoid: BM_TextDidChange runs the field's textDidChange: on a full user name
// entry (63 units, the limit) while it is being edited; BM_Normalize brings
// the same text to NFC with ICU alone.
#include <benchmark/benchmark.h>

#include <string>

#include <unicode/normalizer2.h>

#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/OVTextField.h"

namespace {

std::string UserName(int64_t length) {
  const std::string letters = "Alexandra Wilhelmina Featherstonehaugh-Cholmondeley ";
  std::string name;
  while (static_cast<int64_t>(name.size()) < length) name += letters;
  name.resize(static_cast<std::size_t>(length));
  return name;
}

void BM_TextDidChange(benchmark::State& state) {
  static const OVTextFieldClasses classes = OVTextFieldRegisterClasses("_Bench");
  CFRef<OVTextField*> field =
      CFRef<OVTextField*>::adopt(dynamic_cast<OVTextField*>(NSCreateInstance(classes.textField)));
  ControlTableEntry table[2];
  table[0].control = field.get();
  table[0].kind = kEditText;
  table[0].ppdKey = kOVSettingsKeyUserName;
  OVTextFieldSetup(table);
  CFRef<CFStringRef> text = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(UserName(state.range(0))));
  field->setStringValue(text.get());
  field->setOldValue(text.get());
  UserInput::beginEditing(field.get());
  // The first change of the edit begins it; the ones timed are later changes.
  UserInput::deleteBackward();
  UserInput::type(UserName(state.range(0)).substr(static_cast<std::size_t>(state.range(0) - 1)));
  CFRef<NSNotification*> notification =
      CFRef<NSNotification*>::adopt(new NSNotification(NSTextDidChangeNotification, NSFieldEditor(), nullptr));
  for (auto _ : state) {
    field->textDidChange(notification.get());
    benchmark::DoNotOptimize(table[0].value.get());
  }
  if (CFStringGetLength(table[0].value.get()) != state.range(0)) state.SkipWithError("entry not accepted");
  NSFieldEditor()->abortEditing();
}

void BM_Normalize(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(UserName(state.range(0)));
  for (auto _ : state) {
    icu::UnicodeString normalized = nfc->normalize(text, status);
    benchmark::DoNotOptimize(normalized);
  }
  if (U_FAILURE(status)) state.SkipWithError("ICU NFC failed");
}

}  // namespace

BENCHMARK(BM_TextDidChange)->Arg(63);
BENCHMARK(BM_Normalize)->Arg(63);
