// Notifications and the process's notification centre.
#pragma once

#include <memory>
#include <string_view>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

class QX_PLATFORM_API NSNotification : public NSObject {
 public:
  // Keeps (retains) all three; object and userInfo may be null.
  NSNotification(CFStringRef name, CFTypeRef object, CFDictionaryRef userInfo);
  ~NSNotification() override;

  CFStringRef name() const { return name_.get(); }
  CFTypeRef object() const { return object_.get(); }
  CFDictionaryRef userInfo() const { return userInfo_.get(); }

 private:
  CFRef<CFStringRef> name_;
  CFRef<CFTypeRef> object_;
  CFRef<CFDictionaryRef> userInfo_;
};

class QX_PLATFORM_API NSNotificationCenter : public NSObject {
 public:
  static NSNotificationCenter* defaultCenter();

  // From now on, every notification named name (null: any name) posted by
  // object (null: any sender) reaches observer as performSelector(selector,
  // notification). Observers are not retained: an observer removes itself
  // before it goes away.
  void addObserver(NSObject* observer, std::string_view selector, CFStringRef name, CFTypeRef object);
  // Removes observer's registrations matching name and object (null: any).
  void removeObserver(NSObject* observer, CFStringRef name = nullptr, CFTypeRef object = nullptr);
  // Delivers to every matching observer in the order they were added, all
  // before returning. An observer added meanwhile is not called for this
  // notification; one removed meanwhile is not called any more.
  void postNotificationName(CFStringRef name, CFTypeRef object, CFDictionaryRef userInfo = nullptr);
  void postNotification(NSNotification* notification);

  ~NSNotificationCenter() override;

 private:
  struct State;
  NSNotificationCenter();
  std::unique_ptr<State> state_;
};
