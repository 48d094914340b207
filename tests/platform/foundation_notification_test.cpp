// The notification centre: delivery to every matching observer in order,
// filters by name and sender, and removal while a delivery is running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Foundation.h"

namespace {

// Posts notifications through the process-wide centre and compares the log that the observers
// leave behind. Each Observer answers one selector, writes its name and the notification's name to
// Log(), then runs an optional onCall hook, which is how a test acts in the middle of a delivery.
// Posting is expected to be synchronous, since the log is read right after the post returns. The
// centre and the log outlive a single test, so the fixture clears the log at the start and
// observers unregister themselves in their destructor.
const CFStringRef kPaperChanged = CFSTR("PMPrintDestinationPaperDidChangeNotification");
const CFStringRef kOther = CFSTR("OtherNotification");

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Observer : public NSObject {
 public:
  explicit Observer(std::string name) : name_(std::move(name)) {}
  // The default centre is shared by all the tests here. Without this removal a registration would
  // outlive its object, and a later post could reach a destroyed observer.
  ~Observer() override { NSNotificationCenter::defaultCenter()->removeObserver(this); }

  bool performSelector(std::string_view selector, NSObject* argument) override {
    // Tells the caller that the selector is not handled, before anything is logged or the argument
    // is cast.
    if (selector != "updatePaperSize:") return false;
    auto* notification = static_cast<NSNotification*>(argument);
    Log().push_back(name_ + " " + CFStringToStdString(notification->name()));
    last = notification;
    // Runs after the line is logged, so an observer that removes itself in the hook still leaves
    // its own entry.
    if (onCall) onCall();
    return true;
  }

  std::function<void()> onCall;
  // Plain pointer without a retain. Tests look through it inside onCall, while the notification is
  // still being delivered.
  NSNotification* last = nullptr;

 private:
  std::string name_;
};

class NotificationTest : public testing::Test {
 protected:
  void SetUp() override { Log().clear(); }
  // The reference from new passes to the CFRef, so the end of the test body releases the observer
  // and its destructor unregisters it.
  CFRef<Observer*> Make(const std::string& name) { return CFRef<Observer*>::adopt(new Observer(name)); }
  NSNotificationCenter* center_ = NSNotificationCenter::defaultCenter();
};

// All three register with a null sender, which matches any sender, so a post from first reaches
// first as well. The expected log follows the order of registration.
TEST_F(NotificationTest, ReachesEveryObserverInOrder) {
  CFRef<Observer*> first = Make("first");
  CFRef<Observer*> second = Make("second");
  CFRef<Observer*> third = Make("third");
  for (Observer* o : {first.get(), second.get(), third.get()}) {
    center_->addObserver(o, "updatePaperSize:", kPaperChanged, nullptr);
  }
  int pages = 2;
  CFRef<CFNumberRef> number = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFNumberIntType, &pages));
  CFTypeRef keys[] = {CFSTR("pages")};
  CFTypeRef values[] = {number.get()};
  CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(keys, values, 1));
  center_->postNotificationName(kPaperChanged, first.get(), info.get());
  const std::string line = " PMPrintDestinationPaperDidChangeNotification";
  EXPECT_EQ(Log(), (std::vector<std::string>{"first" + line, "second" + line, "third" + line}));
}

TEST_F(NotificationTest, CarriesSenderAndUserInfo) {
  CFRef<Observer*> observer = Make("o");
  center_->addObserver(observer.get(), "updatePaperSize:", kPaperChanged, nullptr);
  // The contents are checked inside the hook. After the post the pointer is only compared with
  // null, which proves that the hook ran without touching the notification again.
  NSNotification* seen = nullptr;
  observer->onCall = [&] {
    seen = observer->last;
    EXPECT_EQ(seen->object(), observer.get());
    EXPECT_TRUE(CFEqual(CFDictionaryGetValue(seen->userInfo(), CFSTR("k")), CFSTR("v")));
    EXPECT_TRUE(seen->isKindOfClass(NSClassFromString("NSNotification")));
  };
  CFTypeRef keys[] = {CFSTR("k")};
  CFTypeRef values[] = {CFSTR("v")};
  CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(keys, values, 1));
  center_->postNotificationName(kPaperChanged, observer.get(), info.get());
  EXPECT_NE(seen, nullptr);
}

// The post from stranger has the right name but the wrong sender for bySender. The second post has
// the right sender but the wrong name. A registration must match on both counts, so bySender logs
// nothing, while the null name and null sender of everything match both posts.
TEST_F(NotificationTest, FiltersByNameAndSender) {
  CFRef<Observer*> byName = Make("byName");
  CFRef<Observer*> bySender = Make("bySender");
  CFRef<Observer*> everything = Make("everything");
  CFRef<NSObject*> sender = CFRef<NSObject*>::adopt(new NSObject());
  CFRef<NSObject*> stranger = CFRef<NSObject*>::adopt(new NSObject());
  center_->addObserver(byName.get(), "updatePaperSize:", kPaperChanged, nullptr);
  center_->addObserver(bySender.get(), "updatePaperSize:", kPaperChanged, sender.get());
  center_->addObserver(everything.get(), "updatePaperSize:", nullptr, nullptr);
  center_->postNotificationName(kPaperChanged, stranger.get());
  center_->postNotificationName(kOther, sender.get());
  EXPECT_EQ(Log(), (std::vector<std::string>{"byName PMPrintDestinationPaperDidChangeNotification",
                                             "everything PMPrintDestinationPaperDidChangeNotification",
                                             "everything OtherNotification"}));
}

TEST_F(NotificationTest, RemovalByNameLeavesOtherRegistrations) {
  CFRef<Observer*> observer = Make("o");
  center_->addObserver(observer.get(), "updatePaperSize:", kPaperChanged, nullptr);
  center_->addObserver(observer.get(), "updatePaperSize:", kOther, nullptr);
  center_->removeObserver(observer.get(), kPaperChanged, nullptr);
  center_->postNotificationName(kPaperChanged, nullptr);
  center_->postNotificationName(kOther, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"o OtherNotification"}));
  // Removal without a name drops the remaining registration too, so the next post leaves the log
  // at one line.
  center_->removeObserver(observer.get());
  center_->postNotificationName(kOther, nullptr);
  EXPECT_EQ(Log().size(), 1u);
}

// The first post logs first, whose hook then removes itself and third. Delivery must still go on
// to second and skip third, although third was registered when the post began. The second post
// finds second alone, which gives first, second, second.
TEST_F(NotificationTest, ObserverMayRemoveItselfAndOthersWhileCalled) {
  CFRef<Observer*> first = Make("first");
  CFRef<Observer*> second = Make("second");
  CFRef<Observer*> third = Make("third");
  for (Observer* o : {first.get(), second.get(), third.get()}) {
    center_->addObserver(o, "updatePaperSize:", kPaperChanged, nullptr);
  }
  first->onCall = [&] {
    center_->removeObserver(first.get());
    center_->removeObserver(third.get());
  };
  center_->postNotificationName(kPaperChanged, nullptr);
  center_->postNotificationName(kPaperChanged, nullptr);
  const std::string line = " PMPrintDestinationPaperDidChangeNotification";
  EXPECT_EQ(Log(), (std::vector<std::string>{"first" + line, "second" + line, "second" + line}));
}

TEST_F(NotificationTest, ObserverReleasedDuringDeliveryIsNotCalled) {
  CFRef<Observer*> first = Make("first");
  // Held as a raw pointer because the hook below gives up its one reference. It registers after
  // first, so it is destroyed before its own turn comes.
  Observer* doomed = new Observer("doomed");
  center_->addObserver(first.get(), "updatePaperSize:", kPaperChanged, nullptr);
  center_->addObserver(doomed, "updatePaperSize:", kPaperChanged, nullptr);
  first->onCall = [&] { doomed->release(); };  // its destructor removes it
  center_->postNotificationName(kPaperChanged, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"first PMPrintDestinationPaperDidChangeNotification"}));
}

TEST_F(NotificationTest, ObserverAddedDuringDeliveryWaitsForTheNextPost) {
  CFRef<Observer*> first = Make("first");
  CFRef<Observer*> late = Make("late");
  center_->addObserver(first.get(), "updatePaperSize:", kPaperChanged, nullptr);
  bool added = false;
  first->onCall = [&] {
    // The hook runs again on the second post, and without the flag it would register late twice.
    if (!added) {
      added = true;
      center_->addObserver(late.get(), "updatePaperSize:", kPaperChanged, nullptr);
    }
  };
  center_->postNotificationName(kPaperChanged, nullptr);
  EXPECT_EQ(Log().size(), 1u);
  center_->postNotificationName(kPaperChanged, nullptr);
  // One line from the first post, then first and late from the second: 1 + 2 = 3.
  EXPECT_EQ(Log().size(), 3u);
}

}  // namespace
