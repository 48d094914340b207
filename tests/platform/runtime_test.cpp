// The class registry and the object base.
#include <gtest/gtest.h>

#include <string>

#include "platform/Runtime.h"

namespace {

// Exercises class registration, lookup by name, instance creation, selector dispatch and
// null-tolerant calls through send, with Gadget as the C++ type behind the registered classes. A
// description built by NSClassMake goes through NSRegisterClass, and the pointer that returns then
// serves as superclass, as the argument to NSCreateInstance and as the identity getClass is
// compared with. Registrations outlast the statement that makes them and a taken name is refused,
// so tests that register need names of their own.
class Gadget : public NSObject {
 public:
  int value() const { return 7; }
  void bump(int by) { count_ += by; }
  int count() const { return count_; }
  bool performSelector(std::string_view selector, NSObject* argument) override {
    if (selector == "bump:") {
      // The step depends on whether an argument came, 10 with one and 1 without, so count() shows
      // that the argument got through as well as the call.
      bump(argument != nullptr ? 10 : 1);
      return true;
    }
    // Selectors not handled here go to the base, whose answer for "unknown:" is false.
    return NSObject::performSelector(selector, argument);
  }

 private:
  int count_ = 0;
};

class SubGadget : public Gadget {};

TEST(NSRegisterClass, RefusesATakenName) {
  const NSClass* first =
      NSRegisterClass(NSClassMake<Gadget>("Gadget_RefusesATakenName", NSClassFromString("NSObject")));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NSRegisterClass(NSClassMake<SubGadget>("Gadget_RefusesATakenName", first)), nullptr);
  EXPECT_EQ(NSClassFromString("Gadget_RefusesATakenName"), first);
  EXPECT_EQ(NSRegisterClass(NSClassMake<Gadget>("", nullptr)), nullptr);
  EXPECT_EQ(NSRegisterClass(NSClassMake<Gadget>("NSObject", nullptr)), nullptr);
}

TEST(NSClassFromString, FindsByNameOnly) {
  const NSClass* cls = NSRegisterClass(NSClassMake<Gadget>("Gadget_FindsByName", NSClassFromString("NSObject")));
  EXPECT_EQ(NSClassFromString(CFSTR("Gadget_FindsByName")), cls);
  EXPECT_EQ(NSClassFromString("gadget_findsbyname"), nullptr);
  EXPECT_EQ(NSClassFromString(static_cast<CFStringRef>(nullptr)), nullptr);
  EXPECT_EQ(NSStringFromClass(cls), CFSTR("Gadget_FindsByName"));
  EXPECT_EQ(NSStringFromClass(nullptr), nullptr);
  // Carries the same name as the registered class but is a different object, so a matching name
  // alone must not yield a string.
  NSClass unregistered{"Gadget_FindsByName", nullptr, nullptr, {}};
  EXPECT_EQ(NSStringFromClass(&unregistered), nullptr);
}

class RegisteredHierarchy : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The base has to be registered first, because its pointer becomes the superclass of derived_.
    base_ = NSRegisterClass(NSClassMake<Gadget>("Gadget_Hierarchy", NSClassFromString("NSObject"), {"bump:", "value"}));
    derived_ = NSRegisterClass(NSClassMake<SubGadget>("SubGadget_Hierarchy", base_, {"extra"}));
  }
  static inline const NSClass* base_ = nullptr;
  static inline const NSClass* derived_ = nullptr;
};

TEST_F(RegisteredHierarchy, InstancesKnowTheirClass) {
  CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(derived_));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->getClass(), derived_);
  EXPECT_TRUE(object->isKindOfClass(base_));
  EXPECT_TRUE(object->isKindOfClass(NSClassFromString("NSObject")));
  CFRef<NSObject*> plain = CFRef<NSObject*>::adopt(NSCreateInstance(base_));
  EXPECT_FALSE(plain->isKindOfClass(derived_));
  EXPECT_FALSE(plain->isKindOfClass(nullptr));
  CFRef<CFStringRef> description = object->description();
  // Only the prefix is compared, since the address after it changes between runs.
  EXPECT_TRUE(CFStringHasPrefix(description.get(), CFSTR("<SubGadget_Hierarchy: 0x")));
}

TEST_F(RegisteredHierarchy, SelectorsComeFromTheClassChain) {
  CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(derived_));
  EXPECT_TRUE(object->respondsToSelector("extra"));
  EXPECT_TRUE(object->respondsToSelector("bump:"));
  EXPECT_TRUE(object->respondsToSelector("respondsToSelector:"));
  // The colon is part of the selector, so "bump" does not match the listed "bump:".
  EXPECT_FALSE(object->respondsToSelector("bump"));
  CFRef<NSObject*> plain = CFRef<NSObject*>::adopt(NSCreateInstance(base_));
  EXPECT_FALSE(plain->respondsToSelector("extra"));
}

TEST_F(RegisteredHierarchy, PerformSelectorDispatchesOrDeclines) {
  CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(base_));
  EXPECT_TRUE(object->performSelector("bump:", object.get()));
  EXPECT_FALSE(object->performSelector("unknown:", nullptr));
  // The object passed itself as argument, so the count went from 0 to 10, and the declined
  // selector added nothing.
  EXPECT_EQ(static_cast<Gadget*>(object.get())->count(), 10);
}

TEST(NSObject, UnregisteredInstancesAreRootObjects) {
  CFRef<Gadget*> gadget = CFRef<Gadget*>::adopt(new Gadget());
  // Built with plain new rather than NSCreateInstance, the object has no registered class of its
  // own and reports the root.
  EXPECT_EQ(gadget->getClass(), NSClassFromString("NSObject"));
  EXPECT_EQ(CFGetTypeID(gadget.get()), NSObjectGetTypeID());
  EXPECT_EQ(NSCreateInstance(nullptr), nullptr);
}

TEST(Send, NullObjectYieldsValueInitialisedResult) {
  Gadget* none = nullptr;
  EXPECT_EQ(send(none, &Gadget::value), 0);
  send(none, &Gadget::bump, 3);
  CFRef<Gadget*> gadget = CFRef<Gadget*>::adopt(new Gadget());
  send(gadget.get(), &Gadget::bump, 3);
  EXPECT_EQ(send(gadget.get(), &Gadget::count), 3);
  EXPECT_EQ(send(static_cast<const Gadget*>(gadget.get()), &Gadget::value), 7);
}

}  // namespace
