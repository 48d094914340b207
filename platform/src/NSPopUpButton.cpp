/*
 * Presents a menu of its own as a control with one chosen item. The selection is held as a
 * reference to the item, not as an index, and counts only while the item's menu() is this button's
 * menu, so an item removed through the menu itself stops being selected. Items come in by title,
 * from a nib's list or as nib children, and each of these paths ends in selectIfNone. The
 * control's string value reads and sets the selection by title.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/NSPopUpButton.h"

namespace {
[[maybe_unused]] const NSClass* const kRegistered = NSPopUpButton::classObject();

}  // namespace

const NSClass* NSPopUpButton::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSPopUpButton>(
      "NSPopUpButton", NSButton::classObject(),
      {"menu", "removeAllItems", "addItemWithTitle:", "numberOfItems",
       "itemAtIndex:", "indexOfItemWithRepresentedObject:", "selectedItem", "indexOfSelectedItem",
       "selectItemAtIndex:", "titleOfSelectedItem", "setAutoenablesItems:", "autoenablesItems"});
  return cls;
}

NSPopUpButton::NSPopUpButton() : menu_(CFRef<NSMenu*>::adopt(new NSMenu())) { setClass(classObject()); }

void NSPopUpButton::removeAllItems() {
  menu_->removeAllItems();
  // Drops the button's own reference, which would otherwise keep a removed item alive.
  selected_ = nullptr;
}

void NSPopUpButton::addItemWithTitle(CFStringRef title) { selectIfNone(menu_->addItemWithTitle(title)); }

void NSPopUpButton::selectIfNone(NSMenuItem* item) {
  // Adding A and then B to an empty button leaves A selected, since B finds a selection in place.
  if (selectedItem() == nullptr) {
    selected_ = CFRef<NSMenuItem*>::retain(item);
  }
}

NSMenuItem* NSPopUpButton::selectedItem() const {
  // The menu check turns a reference left over from a removed item into no selection.
  return selected_ && selected_->menu() == menu_.get() ? selected_.get() : nullptr;
}

CFIndex NSPopUpButton::indexOfSelectedItem() const { return menu_->indexOfItem(selectedItem()); }

// Only -1 clears the selection. With three items, 2 selects the last, while 3 and -2 find no item
// and leave the selection alone.
void NSPopUpButton::selectItemAtIndex(CFIndex index) {
  if (index == -1) {
    selected_ = nullptr;
  } else if (NSMenuItem* item = menu_->itemAtIndex(index)) {
    selected_ = CFRef<NSMenuItem*>::retain(item);
  }
}

CFStringRef NSPopUpButton::titleOfSelectedItem() const {
  NSMenuItem* item = selectedItem();
  return item == nullptr ? nullptr : item->title();
}

// With no selection this gives an empty string, where titleOfSelectedItem gives null.
CFStringRef NSPopUpButton::stringValue() const {
  CFStringRef title = titleOfSelectedItem();
  return title == nullptr ? CFSTR("") : title;
}

void NSPopUpButton::setStringValue(CFStringRef value) {
  // The first of several equal titles is taken; a value matching no title leaves the selection
  // unchanged.
  for (CFIndex index = 0; index < numberOfItems(); ++index) {
    if (CFEqual(itemAtIndex(index)->title(), value)) {
      selectItemAtIndex(index);
      return;
    }
  }
}

bool NSPopUpButton::addNibItems(CFTypeRef items) {
  if (items == nullptr || CFGetTypeID(items) != CFArrayGetTypeID()) {
    return false;
  }
  bool allTaken = true;
  for (CFTypeRef description : static_cast<CFArrayRef>(items)->values()) {
    // The call stands to the left of the && so that items after a failed one are still added.
    allTaken = addNibItem(description) && allTaken;
  }
  return allTaken;
}

bool NSPopUpButton::addNibItem(CFTypeRef description) {
  // A plain string is a title; anything else is read as a set of attributes for a new item.
  if (CFStringRef title = appkit::nibString(description)) {
    addItemWithTitle(title);
    return true;
  }
  CFRef<NSMenuItem*> item = CFRef<NSMenuItem*>::adopt(new NSMenuItem());
  // The attributes are set before the item joins the menu, so a rejected description leaves no
  // half-made item behind.
  if (!appkit::setNibAttributes(item.get(), description)) {
    return false;
  }
  menu_->addItem(item.get());
  selectIfNone(item.get());
  return true;
}

bool NSPopUpButton::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSPopUpButton> kAttributes[] = {
      {"items", [](NSPopUpButton& popUp, CFTypeRef items) { return popUp.addNibItems(items); }},
      {"autoenablesItems", appkit::setNibFlag<NSPopUpButton, &NSPopUpButton::setAutoenablesItems>},
      {"selectedIndex", appkit::setNibInteger<NSPopUpButton, CFIndex, &NSPopUpButton::selectItemAtIndex>},
  };
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSButton::setNibAttribute(key, value);
}

bool NSPopUpButton::addNibChild(NSObject* child) {
  auto* item = dynamic_cast<NSMenuItem*>(child);
  if (item == nullptr || item->menu() != nullptr) {
    return NSButton::addNibChild(child);
  }
  menu_->addItem(item);
  selectIfNone(item);
  return true;
}
