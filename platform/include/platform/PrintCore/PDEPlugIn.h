// The print dialog extension protocols: what the print dialog asks of a
// plug-in bundle's principal object and of the panels it makes.
//
// The dialog loads a bundle, makes one instance of its principal class,
// which must be a PDEPlugIn, calls initWithBundle once and then asks it for
// the panels of each dialog it builds with PDEPanelsForType. From then on it
// talks to every PDEPanel it was given, on its main thread, and releases
// them when the dialog closes.
//
// A protocol here is an abstract NSObject subclass: a plug-in class derives
// from it and the dialog finds it with dynamic_cast. Both keep their type
// information in the platform library, so that works across modules.
#pragma once

#include "platform/AppKit/NSView.h"
#include "platform/CoreFoundation.h"
#include "platform/Foundation/NSBundle.h"
#include "platform/PrintCore/PDEPluginCallback.h"

// The dialog type of the print dialog, the one type whose panels these
// plug-ins make: "BDB091F4-E57F-11D3-B5CC-0050E4603277".
extern QX_PLATFORM_API const CFStringRef kPDEPrintDialogType;
// The summary's entry that orders its rows: "Summary Display Order".
extern QX_PLATFORM_API const CFStringRef kPDESummaryDisplayOrder;

// The error object of the save and restore messages. This platform makes
// none: the out-argument exists for the protocol's shape, and a panel that
// never fails leaves it as it is.
class NSError;

class QX_PLATFORM_API PDEPanel : public NSObject {
 public:
  ~PDEPanel() override;

  // The panel's view, borrowed from the panel; null when it has none.
  virtual NSView* panelView() = 0;
  // The localized name the dialog lists the panel under, borrowed.
  virtual CFStringRef panelName() = 0;
  // What kind of panel this is (the plug-in's bundle identifier), borrowed.
  virtual CFStringRef panelKind() = 0;
  // The PPD option keywords the panel shows (a new array of strings), so
  // that the dialog does not show them elsewhere.
  virtual CFRef<CFArrayRef> supportedPPDOptionKeys() = 0;
  // The summary (a new dictionary): each localized row title maps to the
  // text of its value, and "Summary Display Order" (kPDESummaryDisplayOrder)
  // holds the titles, an array in the order the dialog lists them.
  virtual CFRef<CFDictionaryRef> summaryInfo() = 0;

  // The panel is about to be shown.
  virtual void willShow() = 0;
  // The dialog leaves the panel; NO keeps it shown.
  virtual Boolean shouldHide() = 0;
  // The user chose Print; NO keeps the job from being printed.
  virtual Boolean shouldPrint() = 0;
  // The dialog saves or restores the panel's values; NO reports a failure
  // in *error (error may be null).
  virtual Boolean saveValuesAndReturnError(NSError** error) = 0;
  virtual Boolean restoreValuesAndReturnError(NSError** error) = 0;
  // Another pane of the dialog changed a PPD option: its keyword and the
  // keyword of its new choice, already marked in the dialog's PPD.
  virtual void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) = 0;
};

class QX_PLATFORM_API PDEPlugIn : public NSObject {
 public:
  ~PDEPlugIn() override;

  // The bundle the object was made from; answers YES when it may be used.
  virtual Boolean initWithBundle(NSBundle* bundle) = 0;
  // The panels for a dialog of that type, each a PDEPanel, with hostInfo as
  // the panels' callback object: a new array (empty when the plug-in has no
  // panel for that type), or null when the panels could not be made.
  virtual CFRef<CFArrayRef> PDEPanelsForType(CFStringRef type, PDEPluginCallback* hostInfo) = 0;
};
