// The dialog's change of destination paper reaches every observer of
// "PMPrintDestinationPaperDidChangeNotification", as it reaches every live
// panel.
#include <vector>

#include "platform/Foundation.h"
#include "PrintCoreTestSupport.h"

namespace {

using platformtest::Adopt;
using platformtest::Job;

// Stands for a panel: records the notifications its updatePaperSize: gets.
class PaperObserver final : public NSObject {
 public:
  // Delivery goes by selector name, and false tells the caller that the selector is not handled
  // here. The cast is unchecked, so updatePaperSize: must be sent with an NSNotification as its
  // argument.
  bool performSelector(std::string_view selector, NSObject* argument) override {
    if (selector != "updatePaperSize:") {
      return false;
    }
    const auto* notification = static_cast<NSNotification*>(argument);
    names.push_back(CFStringToStdString(notification->name()));
    // Only the address is kept, with no reference taken: it serves to check identity and must not
    // be used once the sender is gone.
    objects.push_back(notification->object());
    return true;
  }

  // Both vectors grow together, so the same index in each belongs to one notification.
  std::vector<std::string> names;
  std::vector<CFTypeRef> objects;
};

// Registers two observers for the length of one test. The null object in the registration means
// any sender, so settings made inside a test are heard as well as those of job_.
class PaperChangeTest : public testing::Test {
 protected:
  PaperChangeTest() {
    for (auto& observer : observers_) {
      NSNotificationCenter::defaultCenter()->addObserver(
          &observer, "updatePaperSize:", kPMPrintDestinationPaperDidChangeNotification, nullptr);
    }
  }
  ~PaperChangeTest() override {
    for (auto& observer : observers_) {
      // The default center is shared by the whole process, so an observer left registered would be
      // a dangling pointer in later tests. The destructor body runs before the members are
      // destroyed, so both observers still exist here.
      NSNotificationCenter::defaultCenter()->removeObserver(&observer);
    }
  }

  Job job_;
  PaperObserver observers_[2];
};

TEST_F(PaperChangeTest, NewPaperReachesEveryObserverWithTheSettings) {
  // The job starts with A4 as its destination paper, so Letter is a real change.
  ASSERT_EQ(PMPrintSettingsChangeDestinationPaper(job_.settings.get(), job_.letter.get()), noErr);

  for (const auto& observer : observers_) {
    // Fatal on purpose: the next lines index element 0, which exists only if a notification
    // arrived.
    ASSERT_EQ(observer.names.size(), 1u);
    EXPECT_EQ(observer.names[0], "PMPrintDestinationPaperDidChangeNotification");
    EXPECT_EQ(observer.objects[0], job_.settings.get());
  }
  PMPaper paper = nullptr;
  ASSERT_EQ(PMPrintSettingsGetDestinationPaper(job_.settings.get(), &paper), noErr);
  EXPECT_EQ(paper, job_.letter.get());
}

TEST_F(PaperChangeTest, FirstPaperOfFreshSettingsIsAChange) {
  PMPrintSettings made = nullptr;
  ASSERT_EQ(PMCreatePrintSettings(&made), noErr);
  auto settings = Adopt(made);
  // A4 would be no change for job_, but new settings have no destination paper at all, so here it
  // counts as one.
  ASSERT_EQ(PMPrintSettingsChangeDestinationPaper(settings.get(), job_.a4.get()), noErr);
  EXPECT_EQ(observers_[0].names.size(), 1u);
  EXPECT_EQ(observers_[1].names.size(), 1u);
}

TEST_F(PaperChangeTest, SamePaperAgainPostsNothing) {
  ASSERT_EQ(PMPrintSettingsChangeDestinationPaper(job_.settings.get(), job_.a4.get()), noErr);
  EXPECT_TRUE(observers_[0].names.empty());
  EXPECT_TRUE(observers_[1].names.empty());
}

TEST_F(PaperChangeTest, RefusedChangePostsNothing) {
  // One call lacks the paper and the other the settings; neither may notify before its arguments
  // are checked.
  EXPECT_EQ(PMPrintSettingsChangeDestinationPaper(job_.settings.get(), nullptr), kPMInvalidParameter);
  EXPECT_EQ(PMPrintSettingsChangeDestinationPaper(nullptr, job_.letter.get()), kPMInvalidParameter);
  EXPECT_TRUE(observers_[0].names.empty());
  EXPECT_TRUE(observers_[1].names.empty());
}

}  // namespace
