// The steps both alert classes share: the modal alert and the empty-entry
// message made from a bundle's strings table.
#pragma once

#include <span>

#include "platform/CoreFoundation.h"
#include "platform/Foundation.h"

// A text the panel carries itself, in one language (a language code).
struct BuiltInText {
  const char* language;
  const char* text;
};

// A modal alert with the message, the default single button and an empty
// informative text; returns when the user closes it.
void PanelShowAlert(CFStringRef message);

// The empty-entry message (+1) of the bundle with that identifier: at print
// time (LoadTiming true) "EmptyStringAlert" filled with item, action, item;
// otherwise "EmptyStringAlertOnChange" filled with action, item, where item
// and action are the localized texts of the keys. Null without such a
// bundle, when its table has no such format, or when the format does not
// take exactly those texts (%@ conversions only).
CFStringRef PanelCopyEmptyEntryMessage(CFStringRef bundleIdentifier, CFStringRef actionKey, CFStringRef itemKey,
                                       bool LoadTiming);

// Of texts, the one in the language of the bundle's localization (the one
// its strings come from), else the first: the panel's own texts speak the
// panel's language.
CFStringRef PanelBuiltInText(NSBundle* bundle, std::span<const BuiltInText> texts);
