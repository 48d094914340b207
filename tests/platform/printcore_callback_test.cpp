// The callback object the dialog hands to a panel: what each message
// answers, how often it was asked, and settings and page format the dialog
// replaces while the panel lives.
#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;
using platformtest::OpenPPD;

// Builds a callback object from a session, settings, page format and PPD file, then plays the
// panel's part by sending it messages. The answers are compared by pointer, since the panel must
// get the dialog's own objects and not copies. Members are initialised in declaration order, so
// the job and the PPD file must stay declared before the callback that is built from them; they
// are also destroyed after it.
class CallbackTest : public testing::Test {
 protected:
  CallbackTest()
      : ppd_(OpenPPD(platformtest::kPPD)),
        callback_(
            Adopt(new PDEPluginCallback(job_.session.get(), job_.settings.get(), job_.format.get(), ppd_.get()))) {}

  Job job_;
  platformtest::PPDFile ppd_;
  CFRef<PDEPluginCallback*> callback_;
};

TEST_F(CallbackTest, AnswersWhatTheDialogGaveIt) {
  ASSERT_NE(ppd_, nullptr);
  EXPECT_EQ(callback_->printSession(), job_.session.get());
  EXPECT_EQ(callback_->printSettings(), job_.settings.get());
  EXPECT_EQ(callback_->pageFormat(), job_.format.get());
  EXPECT_EQ(callback_->ppdFile(), ppd_.get());
}

// The messages are sent once, twice, three times and not at all, so a mixed-up counter would show.
// Counts can be asked for by constant or by selector name, and the name must match exactly: with a
// trailing colon it counts as a different message and gives 0.
TEST_F(CallbackTest, CountsEachMessageApart) {
  callback_->printSession();
  callback_->printSettings();
  callback_->printSettings();
  callback_->pageFormat();
  callback_->pageFormat();
  callback_->pageFormat();

  EXPECT_EQ(callback_->callCount(PDEPluginCallback::kPrintSession), 1u);
  EXPECT_EQ(callback_->callCount(PDEPluginCallback::kPrintSettings), 2u);
  EXPECT_EQ(callback_->callCount("pageFormat"), 3u);
  EXPECT_EQ(callback_->callCount("ppdFile"), 0u);
  EXPECT_EQ(callback_->callCount("printSession:"), 0u);

  callback_->resetCallCounts();
  EXPECT_EQ(callback_->callCount("pageFormat"), 0u);
  EXPECT_EQ(callback_->callCount(PDEPluginCallback::kMessageCount), 0u);
}

TEST_F(CallbackTest, ReplacedSettingsAndPageFormatAreAnsweredFromThenOn) {
  PMPrintSettings settings = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&settings), noErr);
  PMPageFormat format = nullptr;
  ASSERT_EQ(PMCreatePageFormat(&format), noErr);
  callback_->setPrintSettings(settings);
  callback_->setPageFormat(format);
  // Drops the test's own references, so the callback's references are what keeps both objects
  // alive for the comparisons below.
  PMRelease(settings);
  PMRelease(format);

  EXPECT_EQ(callback_->printSettings(), settings);
  EXPECT_EQ(callback_->pageFormat(), format);
  EXPECT_EQ(callback_->printSession(), job_.session.get());
}

TEST_F(CallbackTest, HoldsReferencesToTheJobObjects) {
  // Taken while the callback exists, so its reference is included and the count must fall by
  // exactly one when it goes.
  const CFIndex settingsBefore = CFGetRetainCount(job_.settings.get());
  callback_.reset();
  EXPECT_EQ(CFGetRetainCount(job_.settings.get()), settingsBefore - 1);
}

TEST_F(CallbackTest, IsARegisteredClassAnsweringItsSelectors) {
  const NSClass* cls = PDEPluginCallbackClass();
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(NSClassFromString("PDEPluginCallback"), cls);
  EXPECT_EQ(callback_->getClass(), cls);
  EXPECT_TRUE(callback_->isKindOfClass(NSClassFromString("NSObject")));
  for (const char* selector : {"printSession", "printSettings", "pageFormat", "ppdFile"}) {
    EXPECT_TRUE(callback_->respondsToSelector(selector)) << selector;
  }
  EXPECT_FALSE(callback_->respondsToSelector("printer"));

  // An instance made through the class gets no job objects, and its getters must then answer null.
  auto empty = Adopt(static_cast<PDEPluginCallback*>(NSCreateInstance(cls)));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->getClass(), cls);
  EXPECT_EQ(empty->printSettings(), nullptr);
  EXPECT_EQ(empty->ppdFile(), nullptr);
}

}  // namespace
