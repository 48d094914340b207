// Notifications and the process's notification centre.
#include <memory>
#include <mutex>

#include "platform/Foundation/NSNotification.h"

namespace {

// Observers register a selector with an optional name and sender, and posting calls the matching
// ones synchronously, in the order they registered. A post copies the matching registrations under
// the centre's lock and then delivers without it, checking before each call that the registration
// has not been removed meanwhile. Posting by name wraps its arguments in a notification object and
// takes the same path.
const NSClass* NotificationClass() {
  static const NSClass* const cls = NSRegisterClass(
      NSClass{"NSNotification", NSClassFromString("NSObject"), nullptr, {"name", "object", "userInfo"}});
  return cls;
}

const NSClass* CenterClass() {
  static const NSClass* const cls =
      NSRegisterClass(NSClass{"NSNotificationCenter",
                              NSClassFromString("NSObject"),
                              nullptr,
                              {"defaultCenter", "addObserver:selector:name:object:", "removeObserver:name:object:",
                               "postNotificationName:object:userInfo:", "postNotification:"}});
  return cls;
}

// Registered when the library loads, so that the names are known before use.
[[maybe_unused]] const NSClass* const kRegistered[] = {NotificationClass(), CenterClass()};

struct Registration {
  // The observer must be removed before it is destroyed, or a later post calls through a dangling
  // pointer.
  NSObject* observer;  // not retained
  std::string selector;
  CFRef<CFStringRef> name;  // null: any
  CFTypeRef object;         // not retained; null: any
  bool active = true;

  bool matches(CFStringRef postedName, CFTypeRef sender) const {
    // Names are compared by content, but the sender by address: an equal yet distinct object does
    // not match.
    return (!name || CFEqual(name.get(), postedName)) && (object == nullptr || object == sender);
  }
};

}  // namespace

// The sender and userInfo are retained, so they outlive the post if an observer keeps the
// notification.
NSNotification::NSNotification(CFStringRef name, CFTypeRef object, CFDictionaryRef userInfo)
    : name_(CFRef<CFStringRef>::adopt(CFStringCreateCopy(name))),
      object_(CFRef<CFTypeRef>::retain(object)),
      userInfo_(CFRef<CFDictionaryRef>::retain(userInfo)) {
  setClass(NotificationClass());
}

NSNotification::~NSNotification() = default;

struct NSNotificationCenter::State {
  std::mutex mutex;
  std::vector<std::shared_ptr<Registration>> registrations;
};

NSNotificationCenter::NSNotificationCenter() : state_(std::make_unique<State>()) { setClass(CenterClass()); }

NSNotificationCenter::~NSNotificationCenter() = default;

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
  static auto* center = new NSNotificationCenter();
  return center;
}

void NSNotificationCenter::addObserver(NSObject* observer, std::string_view selector, CFStringRef name,
                                       CFTypeRef object) {
  if (observer == nullptr || selector.empty()) {
    return;
  }
  auto registration = std::make_shared<Registration>(
      Registration{observer, std::string(selector), CFRef<CFStringRef>::adopt(CFStringCreateCopy(name)), object});
  std::lock_guard lock(state_->mutex);
  // Duplicates are not looked for: an observer added twice is called twice for each matching post.
  state_->registrations.push_back(std::move(registration));
}

void NSNotificationCenter::removeObserver(NSObject* observer, CFStringRef name, CFTypeRef object) {
  if (observer == nullptr) {
    return;
  }
  std::lock_guard lock(state_->mutex);
  std::erase_if(state_->registrations, [&](const std::shared_ptr<Registration>& r) {
    // A null name or object acts as a wildcard, so passing null for both removes the observer
    // altogether.
    bool removed = r->observer == observer && (name == nullptr || CFEqual(r->name.get(), name)) &&
                   (object == nullptr || r->object == object);
    if (removed) {
      r->active = false;  // a delivery in progress skips it
    }
    return removed;
  });
}

void NSNotificationCenter::postNotification(NSNotification* notification) {
  if (notification == nullptr) {
    return;
  }
  // Keeps the notification alive until the last delivery, even if an observer releases the
  // poster's reference.
  CFRef<NSNotification*> kept = CFRef<NSNotification*>::retain(notification);
  std::vector<std::shared_ptr<Registration>> targets;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& registration : state_->registrations) {
      if (registration->matches(notification->name(), notification->object())) {
        // Sharing ownership keeps the registration valid if an observer removes it during
        // delivery. One added during delivery is not in this list and first hears the next post.
        targets.push_back(registration);
      }
    }
  }
  // Observers run without the lock: they may add, remove and post.
  for (const auto& target : targets) {
    bool active;
    {
      // active is written under the same lock in removeObserver. It is read afresh for each target
      // because an earlier observer may have removed a later one.
      std::lock_guard lock(state_->mutex);
      active = target->active;
    }
    if (active) {
      target->observer->performSelector(target->selector, notification);
    }
  }
}

void NSNotificationCenter::postNotificationName(CFStringRef name, CFTypeRef object, CFDictionaryRef userInfo) {
  if (name == nullptr) {
    return;
  }
  // adopt takes over the reference from new and drops it on return, so an observer that wants the
  // notification longer must retain it.
  CFRef<NSNotification*> notification = CFRef<NSNotification*>::adopt(new NSNotification(name, object, userInfo));
  postNotification(notification.get());
}
