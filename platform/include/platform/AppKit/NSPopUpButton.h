// Pop-up buttons: a menu of items of which one is selected.
#pragma once

#include <string_view>

#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSMenu.h"

// A pop-up button shows the selected item of its menu. Items keep insertion
// order; indexes count from 0 and -1 means none. When an item is added
// through the pop-up while nothing is selected, the new item becomes
// selected, as a pop-up always shows an item when it has one. The integer
// value is the selected index; the text value the selected item's title.
class QX_PLATFORM_API NSPopUpButton : public NSButton {
 public:
  NSPopUpButton();

  // The registered class "NSPopUpButton".
  static const NSClass* classObject();

  NSMenu* menu() const { return menu_.get(); }

  void removeAllItems();
  void addItemWithTitle(CFStringRef title);
  CFIndex numberOfItems() const { return menu_->numberOfItems(); }
  NSMenuItem* itemAtIndex(CFIndex index) const { return menu_->itemAtIndex(index); }
  CFIndex indexOfItemWithRepresentedObject(CFTypeRef object) const {
    return menu_->indexOfItemWithRepresentedObject(object);
  }

  // The selected item, or null; an item taken out of the menu is no longer
  // selected.
  NSMenuItem* selectedItem() const;
  CFIndex indexOfSelectedItem() const;
  // -1 clears the selection; an index outside the menu changes nothing. The
  // item's enabled state does not matter: that only stops the user.
  void selectItemAtIndex(CFIndex index);
  CFStringRef titleOfSelectedItem() const;  // null when none is selected

  void setAutoenablesItems(bool autoenables) { menu_->setAutoenablesItems(autoenables); }
  bool autoenablesItems() const { return menu_->autoenablesItems(); }

  int intValue() const override { return static_cast<int>(indexOfSelectedItem()); }
  void setIntValue(int value) override { selectItemAtIndex(value); }
  CFStringRef stringValue() const override;         // "" when none is selected
  void setStringValue(CFStringRef value) override;  // selects the first item of that title
  // Clicking only opens the menu; choosing an item is UserInput::chooseItem.
  void performClick() override {}

  // Nib attributes: "items" (an array of titles, or of dictionaries with
  // "title", "representedObject" and "enabled"), "autoenablesItems"
  // (boolean), "selectedIndex" (integer), then those of NSButton. Children:
  // menu items are appended.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override;
  bool addNibChild(NSObject* child) override;

 private:
  void selectIfNone(NSMenuItem* item);
  bool addNibItems(CFTypeRef items);
  bool addNibItem(CFTypeRef description);

  CFRef<NSMenu*> menu_;
  CFRef<NSMenuItem*> selected_;
};
