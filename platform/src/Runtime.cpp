// The object base: class queries, selector lookup and the default hooks.
#include <cstdio>

#include "CFInternal.h"
#include "platform/Runtime.h"

CFTypeID NSObject::typeID() const { return qx::cf::kObjectTypeID; }

// Gives the class name and address, in the form "<NSObject: 0x...>".
CFRef<CFStringRef> NSObject::description() const {
  std::string text = "<" + CFStringToStdString(NSStringFromClass(getClass()));
  char address[32];
  std::snprintf(address, sizeof address, ": %p>", static_cast<const void*>(this));
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(text + address));
}

// class_ is set when an object is made through its registered class. An object constructed
// directly has none and counts as a plain NSObject. The root is looked up once and kept.
const NSClass* NSObject::getClass() const {
  static const NSClass* const root = NSClassFromString("NSObject");
  return class_ != nullptr ? class_ : root;
}

// Classes are compared by the address of their record, starting with the object's own class, so an
// object is a kind of its own class.
bool NSObject::isKindOfClass(const NSClass* cls) const {
  if (cls == nullptr) {
    return false;
  }
  for (const NSClass* c = getClass(); c != nullptr; c = c->superclass) {
    if (c == cls) {
      return true;
    }
  }
  return false;
}

// The answer comes from the selector lists given at registration, inherited ones included, and not
// from what performSelector handles.
bool NSObject::respondsToSelector(std::string_view selector) const {
  for (const NSClass* c = getClass(); c != nullptr; c = c->superclass) {
    for (const std::string& known : c->selectors) {
      if (known == selector) {
        return true;
      }
    }
  }
  return false;
}

// The base hooks from here on accept nothing: they ignore their arguments and return false.
bool NSObject::performSelector(std::string_view, NSObject*) { return false; }

bool NSObject::setNibAttribute(std::string_view, CFTypeRef) { return false; }

bool NSObject::addNibChild(NSObject*) { return false; }

bool NSObject::setNibOutlet(std::string_view, NSObject*) { return false; }

bool NSObject::setNibAction(std::string_view, NSObject*) { return false; }

void NSObject::awakeFromNib() {}

CFTypeID NSObjectGetTypeID() { return qx::cf::kObjectTypeID; }
