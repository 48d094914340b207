// The process-wide class registry. The first use registers the root class
// "NSObject", so platform classes registering from static constructors in
// any order find it.
#include <map>
#include <memory>
#include <mutex>

#include "platform/Runtime.h"

// Lets the registry set an object's class_ after its create function has returned it.
struct NSObjectClassStamp {
  static void Set(NSObject* object, const NSClass* cls) { object->class_ = cls; }
};

namespace {

// The address of cls is the class's identity, so a record must stay where it is once registered.
struct Registered {
  NSClass cls;
  CFStringRef name;  // immortal
};

class Registry {
 public:
  // The root has no superclass, which is what ends the walks up the class chain in NSObject.
  Registry() {
    add(NSClassMake<NSObject>(
        "NSObject", nullptr,
        {"description", "class", "isKindOfClass:", "respondsToSelector:", "performSelector:withObject:"}));
  }

  // The first registration of a name wins; an empty or repeated name gives null and changes
  // nothing.
  const NSClass* add(NSClass cls) {
    // One lock covers both the test and the insertion, so two threads cannot register the same
    // name.
    std::lock_guard lock(mutex_);
    if (cls.name.empty() || classes_.contains(cls.name)) {
      return nullptr;
    }
    auto entry = std::make_unique<Registered>();
    // The address is taken before the record is filled because the create function below captures
    // it. Moving the unique_ptr into the map leaves the record in place.
    const NSClass* self = &entry->cls;
    // Instances made through the registered record know their class.
    entry->cls = NSClass{cls.name, cls.superclass,
                         [create = std::move(cls.create), self]() -> NSObject* {
                           // A class may have no create function, and one that exists may return
                           // null; neither result is stamped.
                           NSObject* object = create ? create() : nullptr;
                           if (object != nullptr) {
                             NSObjectClassStamp::Set(object, self);
                           }
                           return object;
                         },
                         std::move(cls.selectors)};
    // cls.name is still intact here: the record copied it and moved just create and selectors.
    entry->name = CFStringMakeConstant(cls.name.c_str());
    classes_.emplace(cls.name, std::move(entry));
    return self;
  }

  // The pointer stays usable after the lock is released, because entries are not erased or
  // replaced.
  const Registered* find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto found = classes_.find(name);
    return found != classes_.end() ? found->second.get() : nullptr;
  }

 private:
  mutable std::mutex mutex_;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::unique_ptr<Registered>, std::less<>> classes_;
};

Registry& TheRegistry() {
  // Never destroyed: plug-in objects may still ask for their class while
  // the process exits.
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

const NSClass* NSRegisterClass(NSClass cls) { return TheRegistry().add(std::move(cls)); }

const NSClass* NSClassFromString(std::string_view name) {
  const Registered* entry = TheRegistry().find(name);
  return entry != nullptr ? &entry->cls : nullptr;
}

const NSClass* NSClassFromString(CFStringRef name) {
  return name != nullptr ? NSClassFromString(CFStringToStdString(name)) : nullptr;
}

// The name finds the record, and the address then confirms it. A separate NSClass that merely
// carries a registered name gives null.
CFStringRef NSStringFromClass(const NSClass* cls) {
  const Registered* entry = cls != nullptr ? TheRegistry().find(cls->name) : nullptr;
  return entry != nullptr && &entry->cls == cls ? entry->name : nullptr;
}

// An unregistered NSClass works too, but its objects are not stamped by the registry.
NSObject* NSCreateInstance(const NSClass* cls) { return cls != nullptr && cls->create ? cls->create() : nullptr; }
