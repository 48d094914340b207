// Modal alerts: answered by the host's handler, recorded as shown.
#include <gtest/gtest.h>

#include <string>

#include "platform/AppKit.h"

namespace {

// Runs alerts without a screen and checks both the button code that runModal returns and the
// record it leaves behind. The handler and the list of shown alerts are static state of NSAlert,
// so the fixture clears the list before each test, and afterwards removes the handler and clears
// the list again.
class Alert : public testing::Test {
 protected:
  void SetUp() override { NSAlert::clearShownAlerts(); }
  void TearDown() override {
    NSAlert::setModalHandler(nullptr);
    NSAlert::clearShownAlerts();
  }
};

TEST_F(Alert, WithoutAHandlerTheDefaultButtonAnswers) {
  // Null button titles are resolved when the alert is shown: the default button is recorded as
  // "OK", the other two as empty text.
  CFRef<NSAlert*> alert =
      NSAlert::alertWithMessageText(CFSTR("Enter the user name."), nullptr, nullptr, nullptr, CFSTR(""));
  EXPECT_EQ(alert->runModal(), NSAlertDefaultReturn);
  const std::vector<NSAlertRecord> shown = NSAlert::copyShownAlerts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].messageText, "Enter the user name.");
  EXPECT_EQ(shown[0].informativeText, "");
  EXPECT_EQ(shown[0].defaultButton, "OK");
  EXPECT_EQ(shown[0].alternateButton, "");
  EXPECT_EQ(shown[0].otherButton, "");
  EXPECT_EQ(shown[0].response, NSAlertDefaultReturn);
}

TEST_F(Alert, HostHandlerAnswersAndSeesWhatIsShown) {
  std::string seen;
  // The handler refers to the local string seen, so it must not run once the test body has ended;
  // TearDown removes it.
  NSAlert::setModalHandler([&seen](const NSAlert& alert) {
    seen = CFStringToStdString(alert.messageText()) + "|" + CFStringToStdString(alert.informativeText());
    return NSAlertAlternateReturn;
  });
  // The informative text is a format: %@ takes the string "The key" and %d takes 4, giving "The
  // key needs 4 digits".
  CFRef<NSAlert*> alert =
      NSAlert::alertWithMessageText(CFSTR("Secure Print"), CFSTR("Print"), CFSTR("Cancel"), CFSTR("Help"),
                                    CFSTR("%@ needs %d digits"), CFSTR("The key"), 4);
  EXPECT_EQ(alert->runModal(), NSAlertAlternateReturn);
  EXPECT_EQ(seen, "Secure Print|The key needs 4 digits");

  ASSERT_EQ(NSAlert::copyShownAlerts().size(), 1u);
  // The record is copied out because the vector returned by copyShownAlerts ends with this
  // statement; a reference into it would dangle.
  const NSAlertRecord shown = NSAlert::copyShownAlerts()[0];
  EXPECT_EQ(shown.defaultButton, "Print");
  EXPECT_EQ(shown.alternateButton, "Cancel");
  EXPECT_EQ(shown.otherButton, "Help");
  EXPECT_EQ(shown.response, NSAlertAlternateReturn);
}

TEST_F(Alert, EveryRunIsRecordedInOrderUntilCleared) {
  // Records belong to runs, not to alerts: first is run twice and appears twice, around second,
  // whose null message is recorded as "".
  CFRef<NSAlert*> first = NSAlert::alertWithMessageText(CFSTR("one"), nullptr, nullptr, nullptr, nullptr);
  CFRef<NSAlert*> second = NSAlert::alertWithMessageText(nullptr, nullptr, nullptr, nullptr, nullptr);
  first->runModal();
  second->runModal();
  first->runModal();
  std::vector<std::string> messages;
  for (const NSAlertRecord& shown : NSAlert::copyShownAlerts()) {
    messages.push_back(shown.messageText);
  }
  EXPECT_EQ(messages, (std::vector<std::string>{"one", "", "one"}));
  NSAlert::clearShownAlerts();
  EXPECT_TRUE(NSAlert::copyShownAlerts().empty());
}

}  // namespace
