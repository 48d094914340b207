/*
 * Fills a panel's controls from its control table: initializeUI walks the rows and hands each to
 * the initializer for its kind. Labels and check boxes get titles from the bundle, pop-ups get
 * their items from the PPD, and edit texts are cleared. The keyword attached to a pop-up item is
 * what setPPDValueToControl later searches for, so the controls must be initialized before values
 * are shown in them.
 */
#include <cstring>

#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/Foundation.h"
#include "pdecore/ControlBinding.h"
#include "pdecore/ControlConstants.h"

namespace {

// The localized title of the row's key from the bundle's default strings
// table; null without the bundle.
CFRef<CFStringRef> LocalizedTitle(const ControlTableEntry& row, CFStringRef bundleIdentifier) {
  NSBundle* bundle = NSBundle::bundleWithIdentifier(bundleIdentifier);
  if (bundle == nullptr) return nullptr;
  // The bundle's string is borrowed, so a reference is taken to keep it beyond this call.
  return CFRef<CFStringRef>::retain(bundle->localizedStringForKey(row.key, nullptr, nullptr));
}

CFRef<CFStringRef> WithColon(CFStringRef title) {
  auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(title));
  CFStringAppendCString(text.get(), kStaticTextColon, kCFStringEncodingASCII);
  return text;
}

CFRef<CFStringRef> Decode(const char* text, CFStringEncoding encoding) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(text, encoding));
}

// Appends the item of one choice. An item is added for every choice, so item
// positions stay the choices' indexes, which the control data table writes
// by.
void AddChoiceItem(NSPopUpButton* popUp, const ppd_choice_t& choice) {
  const CFRef<CFStringRef> keyword = Decode(choice.choice, kCFStringEncodingASCII);
  CFRef<CFStringRef> title = Decode(choice.text, kCFStringEncodingUTF8);
  // Text that is not valid UTF-8 cannot be converted; the keyword then serves as the title.
  if (!title) title = keyword;
  popUp->addItemWithTitle(title.get());
  // The new item went in at the end: after the third is added, it is found at index 2.
  NSMenuItem* item = popUp->itemAtIndex(popUp->numberOfItems() - 1);
  if (keyword) {
    item->setRepresentedObject(keyword.get());
  } else {
    // Without a keyword the choice could not be stored, so the item only holds its position and
    // cannot be picked.
    item->setEnabled(false);
  }
}

}  // namespace

void initializeUI(ppd_file_t* ppd, ControlTableEntry* table, CFStringRef bundleIdentifier) {
  if (table == nullptr) return;
  // The table carries no length; without a kEndOfTable row this loop would run past its end.
  for (ControlTableEntry* row = table; row->kind != kEndOfTable; ++row) {
    switch (row->kind) {
      case kStaticText:
        initializeStaticText(row, bundleIdentifier);
        break;
      case kPopUp:
        initializePopup(ppd, row);
        break;
      case kCheckBox:
        initializeCheckBox(row, bundleIdentifier);
        break;
      case kEditText:
        if (row->control != nullptr) row->control->setStringValue(CFSTR(""));
        break;
      default:
        break;
    }
  }
}

void initializeStaticText(ControlTableEntry* row, CFStringRef bundleIdentifier) {
  if (row == nullptr || row->key == nullptr) return;
  CFRef<CFStringRef> title = LocalizedTitle(*row, bundleIdentifier);
  if (!title) {
    NSLog(CFStringMakeConstant(kMsgInitStaticTextError));
    if (row->control != nullptr) row->control->setHidden(false);
    return;
  }
  // Added after translation, so one entry in the strings table serves labels with and without a
  // colon.
  if (row->appendColon != 0) title = WithColon(title.get());
  if (row->control != nullptr) row->control->setStringValue(title.get());
}

void initializeCheckBox(ControlTableEntry* row, CFStringRef bundleIdentifier) {
  if (row == nullptr || row->key == nullptr) return;
  auto* checkBox = dynamic_cast<NSButton*>(row->control);
  const CFRef<CFStringRef> title = LocalizedTitle(*row, bundleIdentifier);
  if (!title) {
    NSLog(CFStringMakeConstant(kMsgInitCheckBoxError));
    // No title means the bundle was not found; the box is hidden rather than shown without its
    // label.
    if (row->control != nullptr) row->control->setHidden(true);
    return;
  }
  if (checkBox != nullptr) checkBox->setTitle(title.get());
}

void initializePopup(ppd_file_t* ppd, ControlTableEntry* row) {
  if (row == nullptr || row->ppdKey == nullptr) return;
  auto* popUp = dynamic_cast<NSPopUpButton*>(row->control);
  // Old items would push the new ones away from their choice indexes if this ran a second time.
  if (popUp != nullptr) popUp->removeAllItems();
  const ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, row->ppdKey) : nullptr;
  if (option == nullptr) {
    NSLog(CFStringMakeConstant(kMsgInitPopupError));
    // Tests row->control, not popUp, so that a control of another class is hidden as well.
    if (row->control != nullptr) row->control->setHidden(true);
    return;
  }
  if (popUp == nullptr) return;
  for (int i = 0; i < option->num_choices; ++i) AddChoiceItem(popUp, option->choices[i]);
}
