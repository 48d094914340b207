/*
 * Keeps ordered menus of items, where a menu holds counted references to its items and each item
 * notes its menu in menu_. That note decides membership: addItem takes only an item whose menu_ is
 * null, and removeAllItems, which the destructor also runs, clears it before dropping the
 * references. Nib loading ends in the same setters and in addItem, through setNibAttribute for an
 * item's values and addNibChild for a menu's items.
 */
#include <algorithm>

#include "AppKitSupport.h"
#include "platform/AppKit/NSMenu.h"

namespace {
// Initialising these constants runs the registrations at load time, before any item or menu has
// been constructed.
[[maybe_unused]] const NSClass* const kItemRegistered = NSMenuItem::classObject();
[[maybe_unused]] const NSClass* const kMenuRegistered = NSMenu::classObject();

// A null value still goes to the setter; only the result says that the attribute was not taken.
bool setNibRepresentedObject(NSMenuItem& item, CFTypeRef value) {
  item.setRepresentedObject(value);
  return value != nullptr;
}
}  // namespace

const NSClass* NSMenuItem::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSMenuItem>(
      "NSMenuItem", NSClassFromString("NSObject"),
      {"title", "setTitle:", "representedObject", "setRepresentedObject:", "isEnabled", "setEnabled:", "menu"});
  return cls;
}

NSMenuItem::NSMenuItem() : title_(appkit::copyOrEmpty(nullptr)) { setClass(classObject()); }

void NSMenuItem::setTitle(CFStringRef title) { title_ = appkit::copyOrEmpty(title); }

void NSMenuItem::setRepresentedObject(CFTypeRef object) { representedObject_ = CFRef<CFTypeRef>::retain(object); }

bool NSMenuItem::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSMenuItem> kAttributes[] = {
      {"title", appkit::setNibString<NSMenuItem, &NSMenuItem::setTitle>},
      {"representedObject", setNibRepresentedObject},
      {"enabled", appkit::setNibFlag<NSMenuItem, &NSMenuItem::setEnabled>},
  };
  // An empty result passes the key on to NSObject, while a result of false is final and is not
  // tried again there.
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSObject::setNibAttribute(key, value);
}

const NSClass* NSMenu::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSMenu>(
      "NSMenu", NSClassFromString("NSObject"),
      {"numberOfItems", "itemAtIndex:", "indexOfItem:", "indexOfItemWithRepresentedObject:", "addItem:",
       "addItemWithTitle:", "removeAllItems", "setAutoenablesItems:", "autoenablesItems", "update"});
  return cls;
}

NSMenu::NSMenu() { setClass(classObject()); }

NSMenu::~NSMenu() { removeAllItems(); }

NSMenuItem* NSMenu::itemAtIndex(CFIndex index) const {
  if (index < 0 || index >= numberOfItems()) {
    return nullptr;
  }
  return items_[static_cast<size_t>(index)].get();
}

// Items are compared by identity, so another item with the same title is not found.
CFIndex NSMenu::indexOfItem(const NSMenuItem* item) const {
  auto found = std::find_if(items_.begin(), items_.end(),
                            [item](const CFRef<NSMenuItem*>& entry) { return entry.get() == item; });
  return item == nullptr || found == items_.end() ? -1 : static_cast<CFIndex>(found - items_.begin());
}

CFIndex NSMenu::indexOfItemWithRepresentedObject(CFTypeRef object) const {
  // Null is answered before the search, so it cannot stand for an item without a represented
  // object. Other objects match by CFEqual, and the first match wins.
  if (object == nullptr) {
    return -1;
  }
  auto found = std::find_if(items_.begin(), items_.end(), [object](const CFRef<NSMenuItem*>& entry) {
    return CFEqual(entry->representedObject(), object);
  });
  return found == items_.end() ? -1 : static_cast<CFIndex>(found - items_.begin());
}

void NSMenu::addItem(NSMenuItem* item) {
  // An item belongs to one menu at a time. Adding it again, even to the same menu, is silently
  // ignored.
  if (item == nullptr || item->menu_ != nullptr) {
    return;
  }
  item->menu_ = this;
  items_.push_back(CFRef<NSMenuItem*>::retain(item));
}

// The returned pointer is borrowed: the local reference ends on return, and the one taken by
// addItem keeps the item alive until the menu drops it.
NSMenuItem* NSMenu::addItemWithTitle(CFStringRef title) {
  CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem());
  item->setTitle(title);
  addItem(item.get());
  return item.get();
}

void NSMenu::removeAllItems() {
  // Items may outlive the menu through other references, so their back pointers are cleared first.
  for (const CFRef<NSMenuItem*>& item : items_) {
    item->menu_ = nullptr;
  }
  items_.clear();
}

void NSMenu::update() {
  if (!autoenablesItems_) {
    return;
  }
  // With automatic enabling on, this overrides an earlier setEnabled(false) on an item.
  for (const CFRef<NSMenuItem*>& item : items_) {
    item->setEnabled(true);
  }
}

bool NSMenu::addNibChild(NSObject* child) {
  auto* item = dynamic_cast<NSMenuItem*>(child);
  // An item that already has a menu goes to the base class, because addItem would ignore it
  // without telling the caller.
  if (item == nullptr || item->menu() != nullptr) {
    return NSObject::addNibChild(child);
  }
  addItem(item);
  return true;
}
