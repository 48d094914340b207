/*
 * Holds a field's value and colour and lends the field to the shared editor while it is being
 * edited. The editor's delegate tells which field that is, and currentEditor compares it with this
 * one; setStringValue and abortEditing reach the editor only when they match. In the other
 * direction the editor calls the three text hooks around a change, whose versions here consent and
 * do nothing more. The secure field adds only its own class.
 */
#include "AppKitSupport.h"
#include "platform/AppKit/NSTextField.h"

namespace {
[[maybe_unused]] const NSClass* const kFieldRegistered = NSTextField::classObject();
[[maybe_unused]] const NSClass* const kSecureFieldRegistered = NSSecureTextField::classObject();

struct ColorName {
  std::string_view name;
  const NSColor* (*color)();
};

constexpr ColorName kColorNames[] = {
    {"black", &NSColor::blackColor},
    {"white", &NSColor::whiteColor},
    {"gray", &NSColor::grayColor},
};

bool setNibTextColor(NSTextField& field, CFTypeRef value) {
  const std::string name = CFStringToStdString(appkit::nibString(value));
  // Names must match exactly, so "Black" is not found; an unknown name leaves the colour as it was
  // and reports false.
  for (const ColorName& entry : kColorNames) {
    if (entry.name == name) {
      field.setTextColor(entry.color());
      return true;
    }
  }
  return false;
}
}  // namespace

const NSClass* NSTextField::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSTextField>(
      "NSTextField", NSControl::classObject(),
      {"textColor", "setTextColor:", "isEditable", "setEditable:", "currentEditor", "abortEditing",
       "textShouldBeginEditing:", "textDidChange:", "textShouldEndEditing:"});
  return cls;
}

NSTextField::NSTextField() : textColor_(CFRef<const NSColor*>::retain(NSColor::blackColor())) {
  setClass(classObject());
}

void NSTextField::setStringValue(CFStringRef value) {
  NSControl::setStringValue(value);
  if (NSText* editor = currentEditor()) {
    // The value is read back after the base class has stored it, so the editor shows what the
    // field holds. setText is used because setString would send the text back here.
    editor->setText(CFStringGetUnicode(stringValue()));
  }
}

void NSTextField::setTextColor(const NSColor* color) {
  // Null selects black, so the field is not left without a colour.
  textColor_ = CFRef<const NSColor*>::retain(color != nullptr ? color : NSColor::blackColor());
}

NSText* NSTextField::currentEditor() const {
  NSText* editor = NSFieldEditor();
  // One editor serves all fields, so at most one field at a time gets it here.
  return editor->delegate() == this ? editor : nullptr;
}

bool NSTextField::abortEditing() {
  NSText* editor = currentEditor();
  return editor != nullptr && editor->abortEditing();
}

// Returning false would make the editor drop the change before touching its text.
bool NSTextField::textShouldBeginEditing(NSText*) { return true; }

void NSTextField::textDidChange(NSNotification*) {}

// Returning false would keep the field attached and make endEditing fail.
bool NSTextField::textShouldEndEditing(NSText*) { return true; }

bool NSTextField::setNibAttribute(std::string_view key, CFTypeRef value) {
  static constexpr appkit::NibAttribute<NSTextField> kAttributes[] = {
      {"editable", appkit::setNibFlag<NSTextField, &NSTextField::setEditable>},
      {"textColor", setNibTextColor},
  };
  if (std::optional<bool> taken = appkit::applyNibAttribute(*this, kAttributes, key, value)) {
    return *taken;
  }
  return NSControl::setNibAttribute(key, value);
}

const NSClass* NSSecureTextField::classObject() {
  static const NSClass* const cls =
      appkit::registerClass<NSSecureTextField>("NSSecureTextField", NSTextField::classObject(), {});
  return cls;
}

// Runs after the NSTextField constructor and replaces the class set there.
NSSecureTextField::NSSecureTextField() { setClass(classObject()); }
