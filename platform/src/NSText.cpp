/*
 * Edits text on behalf of text fields, through one shared editor. The text is held twice, as text_
 * for editing and string_ for callers, with selection_ counted in UTF-16 units; setText and
 * applyChange renew all three together. An edit starts in beginEditingField, which loads the
 * field's value; insertions and deletions then pass beginChange for consent and applyChange for
 * the work, until endEditing or abortEditing detaches the field. began_ notes that the field has
 * consented, and decides whether ending asks the field and sends its action.
 */
#include <algorithm>

#include "AppKitSupport.h"
#include "platform/AppKit/NSText.h"
#include "platform/AppKit/NSTextField.h"
#include "platform/Foundation.h"

const CFStringRef NSTextDidChangeNotification = CFSTR("NSTextDidChangeNotification");

namespace {
[[maybe_unused]] const NSClass* const kTextRegistered = NSText::classObject();
[[maybe_unused]] const NSClass* const kTextViewRegistered = NSTextView::classObject();

// A character above U+FFFF takes two units, a high then a low surrogate: U+1F600 is D83D DE00.
bool isHighSurrogate(UChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(UChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
}  // namespace

const NSClass* NSText::classObject() {
  static const NSClass* const cls =
      appkit::registerClass<NSText>("NSText", NSView::classObject(),
                                    {"string", "setString:", "selectedRange", "setSelectedRange:", "delegate",
                                     "insertText:", "deleteBackward:", "deleteForward:"});
  return cls;
}

NSText::NSText() : string_(appkit::copyOrEmpty(nullptr)) { setClass(classObject()); }

// Nothing is sent to the field, so the field can call this with its own new value without being
// called back. The caret goes to the end.
void NSText::setText(const icu::UnicodeString& text) {
  text_ = text;
  string_ = appkit::makeString(text_);
  selection_ = CFRangeMake(text_.length(), 0);
}

// Unlike setText this also hands the text to the field, but it neither asks for consent nor sends
// a notification.
void NSText::setString(CFStringRef string) {
  setText(CFStringGetUnicode(string));
  if (field_) {
    field_->takeEditorString(string_.get());
  }
}

void NSText::setSelectedRange(CFRange range) { selection_ = clamped(range); }

CFRange NSText::clamped(CFRange range) const {
  const CFIndex length = text_.length();
  // The location is settled first because it limits the length. In a text of 5 units, (3, 10)
  // becomes (3, 2) and (-2, 4) becomes (0, 4).
  const CFIndex location = std::clamp<CFIndex>(range.location, 0, length);
  return CFRangeMake(location, std::clamp<CFIndex>(range.length, 0, length - location));
}

bool NSText::beginChange() {
  // The local reference keeps the field alive if its own callback ends the edit.
  CFRef<NSTextField*> field = field_;
  if (!field) {
    return false;
  }
  // Consent is asked for once per edit, but a refusal leaves began_ false, so the next change asks
  // again.
  if (!began_) {
    // The field may end the edit from its event: then nothing is changed.
    began_ = field->textShouldBeginEditing(this) && field_.get() == field.get();
  }
  return began_;
}

// Needs an attached field, so callers must have had true from beginChange first.
void NSText::applyChange(CFRange range, const icu::UnicodeString& replacement) {
  CFRef<NSTextField*> field = field_;
  // The range may have been worked out before the field's callback ran, and the text may have
  // changed since.
  range = clamped(range);
  text_.replace(static_cast<int32_t>(range.location), static_cast<int32_t>(range.length), replacement);
  string_ = appkit::makeString(text_);
  // The caret lands behind the new text: replacing (1, 2) in "abcd" with "xyz" gives "axyzd" and a
  // caret at 4.
  selection_ = CFRangeMake(range.location + replacement.length(), 0);
  field->takeEditorString(string_.get());
  CFRef<NSNotification*> notification =
      CFRef<NSNotification*>::adopt(new NSNotification(NSTextDidChangeNotification, this, nullptr));
  field->textDidChange(notification.get());
}

bool NSText::insertText(CFStringRef text) {
  const icu::UnicodeString& inserted = CFStringGetUnicode(text);
  // Inserting nothing is a change only when it replaces a selection. This is tested before
  // beginChange, so an idle call does not ask the field.
  if (text == nullptr || (inserted.isEmpty() && selection_.length == 0) || !beginChange()) {
    return false;
  }
  applyChange(selection_, inserted);
  return true;
}

CFRange NSText::backwardRange() const {
  if (selection_.length > 0) {
    return selection_;
  }
  CFIndex start = selection_.location;
  if (start > 0) {
    --start;
    // A surrogate pair is deleted whole. With units 0061 D83D DE00 and the caret at 3, start goes
    // to 2 and then 1, giving (1, 2).
    if (start > 0 && isLowSurrogate(text_.charAt(start)) && isHighSurrogate(text_.charAt(start - 1))) {
      --start;
    }
  }
  return CFRangeMake(start, selection_.location - start);
}

CFRange NSText::forwardRange() const {
  if (selection_.length > 0) {
    return selection_;
  }
  const CFIndex length = text_.length();
  CFIndex end = selection_.location;
  // At the end of the text the range stays empty, which deleteRange turns into false without
  // asking the field.
  if (end < length) {
    ++end;
    if (end < length && isHighSurrogate(text_.charAt(end - 1)) && isLowSurrogate(text_.charAt(end))) {
      ++end;
    }
  }
  return CFRangeMake(selection_.location, end - selection_.location);
}

bool NSText::deleteRange(CFRange range) {
  if (range.length == 0 || !beginChange()) {
    return false;
  }
  applyChange(range, icu::UnicodeString());
  return true;
}

bool NSText::deleteBackward() { return deleteRange(backwardRange()); }

bool NSText::deleteForward() { return deleteRange(forwardRange()); }

bool NSText::beginEditingField(NSTextField* field) {
  if (field == nullptr) {
    return false;
  }
  if (field_.get() == field) {
    return true;
  }
  // A previous field may refuse to let go; it then keeps the editor, and the new field is turned
  // away.
  if (!endEditing()) {
    return false;
  }
  field_ = CFRef<NSTextField*>::retain(field);
  began_ = false;
  setText(CFStringGetUnicode(field->stringValue()));
  return true;
}

bool NSText::endEditing() {
  CFRef<NSTextField*> field = field_;
  if (!field) {
    return true;
  }
  // Saved here because detach resets began_.
  const bool changed = began_;
  if (changed && !field->textShouldEndEditing(this)) {
    return false;
  }
  // Detaching comes before the action, so a handler finds the editor free and may start another
  // edit. The local reference keeps the field usable for the call.
  detach();
  if (changed) {
    field->sendAction(field->action(), field->target());
  }
  return true;
}

bool NSText::abortEditing() {
  if (!field_) {
    return false;
  }
  // The field is neither asked nor sent its action, and text already handed to it is not taken
  // back.
  detach();
  return true;
}

void NSText::detach() {
  field_ = nullptr;
  began_ = false;
  // setText is used with the field already gone, so emptying the editor does not empty the field.
  setText(icu::UnicodeString());
}

const NSClass* NSTextView::classObject() {
  static const NSClass* const cls = appkit::registerClass<NSTextView>("NSTextView", NSText::classObject(), {});
  return cls;
}

NSTextView::NSTextView() { setClass(classObject()); }

NSTextView* NSFieldEditor() {
  // Created on first use and never deleted, so it has no destructor run at exit.
  static NSTextView* const editor = new NSTextView();
  return editor;
}
