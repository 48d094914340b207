// A print dialog plug-in for the host's tests. Its one panel keeps its
// values in a dictionary of the print settings ("org.qx210.tests.TestPanel"),
// refuses Print while job accounting is on without a user name, switches
// job accounting off when saved so, and at Print copies its values to the
// top level of the settings in the form the filter reads.
#include "pdecore/CredentialStrings.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"

namespace {

// These keys live at two levels of the settings. Under kStoreKey sits the panel's own dictionary,
// which holds the plain text under kUserNameKey and kSecureKeyKey. The two orvanta names are
// written at the top level at Print, with the text encoded. kJobAccountKey and kPrintModeKey serve
// at both levels and are also the PPD option names the panel answers to.
const CFStringRef kStoreKey = CFSTR("org.qx210.tests.TestPanel");
const CFStringRef kJobAccountKey = CFSTR("OVJobAccount");
const CFStringRef kPrintModeKey = CFSTR("OVPrintMode");
const CFStringRef kUserNameKey = CFSTR("UserName");
const CFStringRef kSecureKeyKey = CFSTR("SecurePass");
const CFStringRef kUserNameOption = CFSTR("orvanta.printers.QX210.userName");
const CFStringRef kSecureKeyOption = CFSTR("orvanta.printers.QX210.secureKey");

CFRef<CFStringRef> Encoded(CFStringRef text) { return CFRef<CFStringRef>::adopt(OVCFStringEncode(text)); }

void ShowAlert(CFStringRef message) {
  NSAlert::alertWithMessageText(message, nullptr, nullptr, nullptr, nullptr)->runModal();
}

// The controls hold the working values and the dictionary in the settings holds the stored ones.
// load() copies dictionary to controls, store() copies controls to dictionary, and refresh()
// derives enabling, colour and hiding from the controls, so it has to follow any change to them.
// The control pointers start null and are used unchecked, so init must have succeeded before the
// other steps run.
class TestPanel final : public PDEPanel {
 public:
  // Loads the view and takes the stored values; false without a PPD or a
  // view.
  bool init(PDEPluginCallback* callback, NSBundle* bundle) {
    callback_ = CFRef<PDEPluginCallback*>::retain(callback);
    // The PPD is checked first, so without one the nib is not loaded at all. Loading passes this
    // panel as owner, and view_ is filled through setNibOutlet; a nib that loads but connects no
    // view therefore still fails here.
    if (callback->ppdFile() == nullptr || !bundle->loadNibNamed(CFSTR("TestPDE"), this) || !view_) {
      return false;
    }
    NSNotificationCenter::defaultCenter()->addObserver(
        this, "paperChanged:", kPMPrintDestinationPaperDidChangeNotification, nullptr);
    // Set only once the observer is registered, so that the destructor of a panel whose init
    // failed does not remove a registration that was not made.
    observing_ = true;
    load();
    refresh();
    return true;
  }

  ~TestPanel() override {
    if (observing_) {
      NSNotificationCenter::defaultCenter()->removeObserver(this);
    }
  }

  NSView* panelView() override { return view_.get(); }
  CFStringRef panelName() override { return CFSTR("Test Panel"); }
  CFStringRef panelKind() override { return CFSTR("test-panel"); }
  CFRef<CFArrayRef> supportedPPDOptionKeys() override {
    const CFTypeRef keys[] = {kJobAccountKey, kPrintModeKey};
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(keys, 2));
  }
  CFRef<CFDictionaryRef> summaryInfo() override {
    auto summary = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
    // A dictionary has no order of its own, so this array names the summary's keys in the order
    // they are to appear. Each key has to be spelled the same in both. The mode is given by its
    // title, such as "Secure Print", not by the stored value "Secure".
    auto order = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable());
    CFDictionarySetValue(summary.get(), CFSTR("Job Accounting"), jobAccountOn() ? CFSTR("On") : CFSTR("Off"));
    CFArrayAppendValue(order.get(), CFSTR("Job Accounting"));
    CFDictionarySetValue(summary.get(), CFSTR("Print Mode"), printMode_->titleOfSelectedItem());
    CFArrayAppendValue(order.get(), CFSTR("Print Mode"));
    CFDictionarySetValue(summary.get(), kPDESummaryDisplayOrder, order.get());
    return summary;
  }

  void willShow() override { refresh(); }
  Boolean shouldHide() override { return true; }
  Boolean shouldPrint() override {
    // Storing comes before the check, so a refused Print still leaves the entered values in the
    // panel's dictionary, while the top-level options below stay unwritten.
    store();
    if (missingUserName()) {
      ShowAlert(CFSTR("Enter a user name for job accounting."));
      return false;
    }
    PMPrintSettings settings = callback_->printSettings();
    // These four values are what leaves the panel for the job. User name and key go out encoded,
    // so "abc" becomes 616263, and both are written whatever the mode and the check box say; an
    // empty field gives an empty value. The last argument leaves each entry unlocked.
    PMPrintSettingsSetValue(settings, kJobAccountKey, jobAccountOn() ? CFSTR("True") : CFSTR("False"), false);
    PMPrintSettingsSetValue(settings, kUserNameOption, Encoded(userName_->stringValue()).get(), false);
    PMPrintSettingsSetValue(settings, kPrintModeKey, selectedMode(), false);
    PMPrintSettingsSetValue(settings, kSecureKeyOption, Encoded(secureKey_->stringValue()).get(), false);
    return true;
  }
  Boolean saveValuesAndReturnError(NSError**) override {
    if (missingUserName()) {
      ShowAlert(CFSTR("The user name is empty: job accounting is switched off."));
      // Switched off before store(), so the dictionary receives "False" and a later load does not
      // bring back job accounting without a name.
      jobAccount_->setState(NSOffState);
    }
    store();
    refresh();
    return true;
  }
  Boolean restoreValuesAndReturnError(NSError**) override {
    load();
    refresh();
    return true;
  }
  void PPDOptionKeyValueDidChange(CFStringRef option, CFStringRef choice) override {
    if (CFEqual(option, kPrintModeKey)) {
      // The choice is a PPD keyword such as "Hold", which the menu keeps as the item's represented
      // object; the title the user sees may differ.
      printMode_->selectItemAtIndex(printMode_->indexOfItemWithRepresentedObject(choice));
    } else if (CFEqual(option, kJobAccountKey)) {
      jobAccount_->setState(CFEqual(choice, CFSTR("True")) ? NSOnState : NSOffState);
    }
    store();
    refresh();
  }

  // Selectors arrive as text. "paperChanged:" has to match the name given to the notification
  // center in init; a selector that is not one of these two goes to the base class.
  bool performSelector(std::string_view selector, NSObject* argument) override {
    if (selector == "TestAction:") {
      store();
      refresh();
      return true;
    }
    if (selector == "paperChanged:") {
      showPaper();
      return true;
    }
    return PDEPanel::performSelector(selector, argument);
  }

  bool setNibOutlet(std::string_view name, NSObject* destination) override {
    if (name == "view") {
      view_ = CFRef<NSView*>::retain(dynamic_cast<NSView*>(destination));
      return view_.get() != nullptr;
    }
    // Each connect() answers false for a name that is not its own, so the chain moves on until one
    // matches. A destination of the wrong type leaves that field null, matches no later name, and
    // makes the whole call answer false.
    return connect(name, "jobAccount", destination, jobAccount_) ||
           connect(name, "userLabel", destination, userLabel_) || connect(name, "userName", destination, userName_) ||
           connect(name, "printMode", destination, printMode_) || connect(name, "secureKey", destination, secureKey_) ||
           connect(name, "paper", destination, paper_);
  }

 private:
  template <class T>
  static bool connect(std::string_view name, std::string_view outlet, NSObject* destination, T*& field) {
    if (name != outlet) {
      return false;
    }
    field = dynamic_cast<T*>(destination);
    return field != nullptr;
  }

  bool jobAccountOn() const { return jobAccount_->state() == NSOnState; }
  bool missingUserName() const { return jobAccountOn() && CFStringGetLength(userName_->stringValue()) == 0; }
  CFStringRef selectedMode() const {
    // Without a selected item or a represented object the mode counts as "Print", so the callers
    // get a string they can store and compare.
    CFTypeRef mode = printMode_->selectedItem() != nullptr ? printMode_->selectedItem()->representedObject() : nullptr;
    return mode != nullptr ? static_cast<CFStringRef>(mode) : CFSTR("Print");
  }

  // The panel's dictionary in the print settings, made when missing.
  CFMutableDictionaryRef storeDictionary() {
    PMPrintSettings settings = callback_->printSettings();
    CFTypeRef value = nullptr;
    // The type is looked at only after the lookup succeeded. A missing entry, one that is no
    // dictionary, or one that cannot be had in mutable form is replaced by an empty dictionary.
    // load() comes through here too, so even reading can add the entry to the settings.
    if (PMPrintSettingsGetValue(settings, kStoreKey, &value) == noErr &&
        CFGetTypeID(value) == CFDictionaryGetTypeID()) {
      if (CFMutableDictionaryRef dictionary = CFDictionaryGetMutable(static_cast<CFDictionaryRef>(value))) {
        return dictionary;
      }
    }
    auto made = CFRef<CFMutableDictionaryRef>::adopt(CFDictionaryCreateMutable());
    PMPrintSettingsSetValue(settings, kStoreKey, made.get(), false);
    return made.get();
  }

  void store() {
    CFMutableDictionaryRef dictionary = storeDictionary();
    CFDictionarySetValue(dictionary, kJobAccountKey, jobAccountOn() ? CFSTR("True") : CFSTR("False"));
    CFDictionarySetValue(dictionary, kPrintModeKey, selectedMode());
    CFDictionarySetValue(dictionary, kUserNameKey, userName_->stringValue());
    CFDictionarySetValue(dictionary, kSecureKeyKey, secureKey_->stringValue());
  }

  void load() {
    CFMutableDictionaryRef dictionary = storeDictionary();
    auto text = [dictionary](CFStringRef key) {
      CFTypeRef value = CFDictionaryGetValue(dictionary, key);
      return CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
    };
    jobAccount_->setState(CFEqual(text(kJobAccountKey), CFSTR("True")) ? NSOnState : NSOffState);
    if (CFStringRef mode = text(kPrintModeKey)) {
      printMode_->selectItemAtIndex(printMode_->indexOfItemWithRepresentedObject(mode));
    }
    userName_->setStringValue(text(kUserNameKey));
    secureKey_->setStringValue(text(kSecureKeyKey));
  }

  // The enable rule: the user name only with job accounting, its label
  // coloured by the appearance; the key only in secure print mode.
  void refresh() {
    const bool on = jobAccountOn();
    userName_->setEnabled(on);
    userLabel_->setEnabled(on);
    const bool dark = NSInterfaceStyleIsDark();
    // The off state is tested first, so a disabled label is gray in either appearance; dark or
    // light decides only for an enabled one.
    userLabel_->setTextColor(!on ? NSColor::grayColor() : dark ? NSColor::whiteColor() : NSColor::blackColor());
    // Hiding does not empty the field: a key typed in mode "Secure" is still stored after the mode
    // changes, and shows again on the way back.
    secureKey_->setHidden(!CFEqual(selectedMode(), CFSTR("Secure")));
  }

  void showPaper() {
    PMPaper paper = nullptr;
    CFStringRef paperID = nullptr;
    // Both lookups must succeed, otherwise the label keeps its text. It shows the paper's ID, not
    // its display name: "Envelope #10" appears as "Env10".
    if (PMPrintSettingsGetDestinationPaper(callback_->printSettings(), &paper) == noErr &&
        PMPaperGetID(paper, &paperID) == noErr) {
      auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(CFSTR("Paper: %@"), paperID));
      paper_->setStringValue(text.get());
    }
  }

  CFRef<PDEPluginCallback*> callback_;
  CFRef<NSView*> view_;
  // Plain pointers without a reference of their own, set by connect() while the nib loads; the
  // panel itself retains the callback and the view.
  NSButton* jobAccount_ = nullptr;
  NSTextField* userLabel_ = nullptr;
  NSTextField* userName_ = nullptr;
  NSPopUpButton* printMode_ = nullptr;
  NSSecureTextField* secureKey_ = nullptr;
  NSTextField* paper_ = nullptr;
  bool observing_ = false;
};

// Creates one panel per request. An empty array means the dialog type is not served, while null
// means the panel could not be set up, for instance without a PPD.
class TestPlugIn final : public PDEPlugIn {
 public:
  Boolean initWithBundle(NSBundle* bundle) override {
    // Kept for PDEPanelsForType, which loads the nib from it, so this call has to come before any
    // panel is asked for.
    bundle_ = bundle;
    return true;
  }
  CFRef<CFArrayRef> PDEPanelsForType(CFStringRef type, PDEPluginCallback* hostInfo) override {
    if (!CFEqual(type, kPDEPrintDialogType)) {
      return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, 0));
    }
    auto panel = CFRef<TestPanel*>::adopt(new TestPanel());
    if (hostInfo == nullptr || !panel->init(hostInfo, bundle_)) {
      return nullptr;
    }
    const CFTypeRef panels[] = {panel.get()};
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(panels, 1));
  }

 private:
  NSBundle* bundle_ = nullptr;
};

}  // namespace

NS_BUNDLE_EXPORT int NSBundleRegisterClasses(NSBundle*) {
  // The name is how the class is found from outside the module: it has to equal the one in the
  // bundle's Info.plist. Zero reports success, so a failed registration gives 1.
  const NSClass* plugIn = NSRegisterClass(NSClassMake<TestPlugIn>("TestPDEPlugIn_Test", NSClassFromString("NSObject")));
  return plugIn != nullptr ? 0 : 1;
}
