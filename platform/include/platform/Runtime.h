// The object base of every platform object and the process-wide class
// registry.
//
// An NSObject is a CFObject: it is reference counted with CFRetain and
// CFRelease (or retain() and release()), and `new` gives the one reference
// that the creator owns. Never delete an object; release it.
//
// Classes are registered by name, once: a plug-in registers its own classes
// under names carrying its unique suffix when its module is loaded, so two
// plug-ins built from the same sources never collide. A name that is taken
// stays with its first owner. Registered classes are never removed (the
// modules that registered them stay loaded).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/CoreFoundation.h"

class NSObject;

// A registered class. `selectors` lists the selectors its instances answer
// ("setEnabled:", "JobAccountAction:"), in addition to those of its
// superclasses; `create` makes a new instance (+1) or null.
struct NSClass {
  std::string name;
  const NSClass* superclass = nullptr;
  std::function<NSObject*()> create;
  std::vector<std::string> selectors;
};

class QX_PLATFORM_API NSObject : public CFObject {
 public:
  NSObject() = default;

  CFTypeID typeID() const override;
  // "<ClassName: 0x...>".
  CFRef<CFStringRef> description() const override;

  // The class the object was made as: the registered class whose create
  // made it, the class a subclass set with setClass(), or "NSObject".
  virtual const NSClass* getClass() const;
  // True when cls is the object's class or one of its superclasses.
  virtual bool isKindOfClass(const NSClass* cls) const;
  // Looks the selector up in the object's class and its superclasses.
  virtual bool respondsToSelector(std::string_view selector) const;
  // Action and notification dispatch: a class switches on the selectors it
  // declares and answers true when it handled one. The base handles none.
  virtual bool performSelector(std::string_view selector, NSObject* argument);

  // Nib loading hooks (see NSBundle::loadNibNamed). Each answers true when
  // it knows the key; the base knows none.
  //
  // An attribute of the object's description (a title, a state, a tag...).
  virtual bool setNibAttribute(std::string_view key, CFTypeRef value);
  // A child object placed into this one (a subview, a menu item, a cell);
  // the parent retains the children it keeps.
  virtual bool addNibChild(NSObject* child);
  // An outlet of this object connected to destination. A setter that keeps
  // the destination alive (the owner's outlet to a top-level view) retains
  // it; outlets to objects kept by their parents need not.
  virtual bool setNibOutlet(std::string_view name, NSObject* destination);
  // This control sends selector to target when it acts. Targets are not
  // retained.
  virtual bool setNibAction(std::string_view selector, NSObject* target);
  // Called on every object of a nib once all of them are connected.
  virtual void awakeFromNib();

 protected:
  // For a class whose instances are made with `new` rather than through the
  // registry: the registered class the object belongs to.
  void setClass(const NSClass* cls) { class_ = cls; }

 private:
  friend struct NSObjectClassStamp;  // the registry's create sets class_
  const NSClass* class_ = nullptr;
};

CFTypeID NSObjectGetTypeID();

// Registers cls and answers the registered record, or null when the name is
// empty or already taken (the earlier class stays). Instances made by the
// registered record's create know their class.
const NSClass* NSRegisterClass(NSClass cls);
const NSClass* NSClassFromString(std::string_view name);
const NSClass* NSClassFromString(CFStringRef name);
// The class's name, an immortal string; null for null.
CFStringRef NSStringFromClass(const NSClass* cls);
// A new instance of cls (+1), or null for null.
NSObject* NSCreateInstance(const NSClass* cls);

// A class record for the C++ type T (default-constructible, derived from
// NSObject) to pass to NSRegisterClass.
template <class T>
NSClass NSClassMake(std::string name, const NSClass* superclass, std::vector<std::string> selectors = {}) {
  static_assert(std::is_base_of_v<NSObject, T>);
  return NSClass{std::move(name), superclass, [] { return static_cast<NSObject*>(new T()); }, std::move(selectors)};
}

// A message to a possibly null object: calls method on object, or answers a
// value-initialised result when object is null.
//   BOOL on = send(checkBox, &NSButton::state) == 1;
template <class T, class C, class R, class... P, class... A>
R send(T* object, R (C::*method)(P...), A&&... arguments) {
  if (object == nullptr) {
    return R();
  }
  return (object->*method)(std::forward<A>(arguments)...);
}

template <class T, class C, class R, class... P, class... A>
R send(const T* object, R (C::*method)(P...) const, A&&... arguments) {
  if (object == nullptr) {
    return R();
  }
  return (object->*method)(std::forward<A>(arguments)...);
}
