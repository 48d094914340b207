// The dialog controls of the platform stand-in: views, controls, menus, text
// fields and their field editor, matrices, colours, alerts, and simulated
// user input that drives them. Everything runs on the dialog's main thread.
//
// Ownership follows the values' rules: `new` gives the creator one
// reference; views retain their subviews, menus their items, matrices their
// cells; targets and superviews are not retained. Every platform class
// registers itself under its own name ("NSButton", "NSTextField"...) when the
// library loads, so nibs can make them and plug-ins can derive from them.
#pragma once

#include "platform/AppKit/NSAlert.h"
#include "platform/AppKit/NSButton.h"
#include "platform/AppKit/NSCell.h"
#include "platform/AppKit/NSColor.h"
#include "platform/AppKit/NSControl.h"
#include "platform/AppKit/NSGeometry.h"
#include "platform/AppKit/NSMatrix.h"
#include "platform/AppKit/NSMenu.h"
#include "platform/AppKit/NSPopUpButton.h"
#include "platform/AppKit/NSText.h"
#include "platform/AppKit/NSTextField.h"
#include "platform/AppKit/NSView.h"
#include "platform/AppKit/UserInput.h"
