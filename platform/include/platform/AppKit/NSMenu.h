// Menus and their items, as pop-up buttons show them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

class NSMenu;

// One entry of a menu: a title, a represented object (retained; a pop-up of
// PPD choices keeps the choice keyword here) and an enabled state. A new
// item is enabled and has the title "".
class QX_PLATFORM_API NSMenuItem : public NSObject {
 public:
  NSMenuItem();

  // The registered class "NSMenuItem".
  static const NSClass* classObject();

  CFStringRef title() const { return title_.get(); }
  void setTitle(CFStringRef title);  // null shows ""
  CFTypeRef representedObject() const { return representedObject_.get(); }
  void setRepresentedObject(CFTypeRef object);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // The menu the item is in, or null.
  NSMenu* menu() const { return menu_; }

  // Nib attributes: "title" (string), "representedObject" (any value),
  // "enabled" (boolean).
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;

 private:
  friend class NSMenu;

  CFRef<CFStringRef> title_;
  CFRef<CFTypeRef> representedObject_;
  NSMenu* menu_ = nullptr;
  bool enabled_ = true;
};

// An ordered list of items (retained), kept in insertion order. Indexes
// count from 0; -1 means none.
//
// With automatic enabling on (the default) the menu brings its items' enabled
// states up to date each time it is shown (update()): items here have no
// validation of their own, so every one becomes enabled again. With it off,
// items keep the states set on them.
class QX_PLATFORM_API NSMenu : public NSObject {
 public:
  NSMenu();
  ~NSMenu() override;

  // The registered class "NSMenu".
  static const NSClass* classObject();

  CFIndex numberOfItems() const { return static_cast<CFIndex>(items_.size()); }
  NSMenuItem* itemAtIndex(CFIndex index) const;  // null outside
  CFIndex indexOfItem(const NSMenuItem* item) const;
  // The first item whose represented object equals object (CFEqual); a null
  // object matches no item.
  CFIndex indexOfItemWithRepresentedObject(CFTypeRef object) const;

  // Appends item, retaining it. Refused for null and for an item that is
  // already in a menu.
  void addItem(NSMenuItem* item);
  // Appends a new item with title and answers it (borrowed).
  NSMenuItem* addItemWithTitle(CFStringRef title);
  void removeAllItems();

  void setAutoenablesItems(bool autoenables) { autoenablesItems_ = autoenables; }
  bool autoenablesItems() const { return autoenablesItems_; }
  // Called when the menu is about to be shown.
  void update();

  // Children: menu items are appended.
  bool addNibChild(NSObject* child) override;

 private:
  std::vector<CFRef<NSMenuItem*>> items_;
  bool autoenablesItems_ = true;
};
