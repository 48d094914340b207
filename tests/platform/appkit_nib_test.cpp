// Controls made from a nib: the classes by name, their attributes and
// children, outlets to the owner and actions back to it; and the
// attributes the controls refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AppKitTestSupport.h"
#include "platform/AppKit.h"
#include "platform/Foundation.h"

namespace {

namespace fs = std::filesystem;

using platformtest::ActionRecorder;
using platformtest::make;
using platformtest::Str;

// A plug-in's text field: counts the editing events it gets.
class CountingField : public NSTextField {
 public:
  // Counts the call, then lets NSTextField decide whether editing may begin, so counting does not
  // change the answer.
  bool textShouldBeginEditing(NSText* editor) override {
    ++begins;
    return NSTextField::textShouldBeginEditing(editor);
  }
  // Counts without calling the base, unlike the two hooks around it, which need the base for their
  // answer.
  void textDidChange(NSNotification*) override { ++changes; }
  bool textShouldEndEditing(NSText* editor) override {
    ++ends;
    return NSTextField::textShouldEndEditing(editor);
  }
  int begins = 0;
  int changes = 0;
  int ends = 0;
};

// Must match the class string in kPanelNib letter for letter, since the nib names its classes by
// text. It is registered in SetUpTestSuite before a nib is loaded.
constexpr const char* kFieldClassName = "CountingField_4F1D2A90";

// A panel: keeps its view through its outlet and records its actions.
class Panel : public ActionRecorder {
 public:
  // Casts the destination to the type the tests need and answers false when the cast gives null,
  // so an outlet wired to an object of another class is refused here and not found later as a null
  // pointer. Names it does not know go on to ActionRecorder, whose answer stands.
  bool setNibOutlet(std::string_view name, NSObject* destination) override {
    if (name == "pdeView") {
      // Takes a reference of its own, because the view has to outlive the loading of the nib. The
      // controls below hang from this view and need none.
      view = CFRef<NSView*>::retain(dynamic_cast<NSView*>(destination));
      return view.get() != nullptr;
    }
    if (name == "checkBox") {
      checkBox = dynamic_cast<NSButton*>(destination);
      return checkBox != nullptr;
    }
    if (name == "popUp") {
      popUp = dynamic_cast<NSPopUpButton*>(destination);
      return popUp != nullptr;
    }
    if (name == "field") {
      field = dynamic_cast<CountingField*>(destination);
      return field != nullptr;
    }
    return ActionRecorder::setNibOutlet(name, destination);
  }

  CFRef<NSView*> view;
  // These three are borrowed pointers. The view tree owns the controls, so they are valid just as
  // long as view holds the tree, and a control taken out of it could leave one dangling.
  NSButton* checkBox = nullptr;
  NSPopUpButton* popUp = nullptr;
  CountingField* field = nullptr;
};

// Outlets and actions refer to objects by their id, with File's Owner standing for the object
// passed to loadNibNamed. The order of the children matters, as the tests reach them by index:
// box, modes, name, label, key, group. The pop-up gets two items from its items attribute and a
// third from a child NSMenuItem, and items and cells may be plain strings or dictionaries.
constexpr const char* kPanelNib = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>objects</key><array>
  <dict><key>class</key><string>NSView</string><key>id</key><string>view</string>
   <key>attributes</key><dict><key>frame</key><string>{{0, 0}, {420, 160}}</string></dict>
   <key>children</key><array>
    <dict><key>class</key><string>NSButton</string><key>id</key><string>box</string>
     <key>attributes</key><dict><key>title</key><string>Job Accounting</string><key>state</key><integer>1</integer>
      <key>buttonType</key><string>checkbox</string><key>frame</key><string>{{20, 118.5}, {200, 18}}</string><key>identifier</key><string>OVJobAccount</string></dict></dict>
    <dict><key>class</key><string>NSPopUpButton</string><key>id</key><string>modes</string>
     <key>attributes</key><dict>
      <key>items</key><array><string>Normal Print</string>
       <dict><key>title</key><string>Secure Print</string><key>representedObject</key><string>Secure</string>
        <key>enabled</key><false/></dict></array>
      <key>autoenablesItems</key><false/><key>selectedIndex</key><integer>0</integer></dict>
     <key>children</key><array>
      <dict><key>class</key><string>NSMenuItem</string><key>attributes</key><dict>
       <key>title</key><string>Store</string><key>representedObject</key><string>Store</string></dict></dict>
     </array></dict>
    <dict><key>class</key><string>CountingField_4F1D2A90</string><key>id</key><string>name</string>
     <key>attributes</key><dict><key>stringValue</key><string>abc</string></dict></dict>
    <dict><key>class</key><string>NSTextField</string><key>id</key><string>label</string>
     <key>attributes</key><dict><key>stringValue</key><string>User Name:</string><key>editable</key><false/>
      <key>textColor</key><string>gray</string></dict></dict>
    <dict><key>class</key><string>NSSecureTextField</string><key>id</key><string>key</string>
     <key>attributes</key><dict><key>hidden</key><true/><key>enabled</key><integer>0</integer>
      <key>identifier</key><string>SecurePass</string></dict></dict>
    <dict><key>class</key><string>NSMatrix</string><key>id</key><string>group</string>
     <key>attributes</key><dict><key>cells</key><array><array><string>Save</string>
      <dict><key>title</key><string>Delete</string><key>enabled</key><false/></dict></array></array></dict></dict>
   </array></dict>
 </array>
 <key>outlets</key><array>
  <dict><key>source</key><string>File's Owner</string><key>name</key><string>pdeView</string><key>destination</key><string>view</string></dict>
  <dict><key>source</key><string>File's Owner</string><key>name</key><string>checkBox</string><key>destination</key><string>box</string></dict>
  <dict><key>source</key><string>File's Owner</string><key>name</key><string>popUp</string><key>destination</key><string>modes</string></dict>
  <dict><key>source</key><string>File's Owner</string><key>name</key><string>field</string><key>destination</key><string>name</string></dict>
 </array>
 <key>actions</key><array>
  <dict><key>source</key><string>box</string><key>selector</key><string>PanelAction:</string><key>target</key><string>File's Owner</string></dict>
  <dict><key>source</key><string>modes</string><key>selector</key><string>PanelAction:</string><key>target</key><string>File's Owner</string></dict>
  <dict><key>source</key><string>name</string><key>selector</key><string>PanelAction:</string><key>target</key><string>File's Owner</string></dict>
 </array>
</dict></plist>
)";

// The bundle on disk is made once and shared by the tests, while each test loads the nib anew into
// its own panel. Clicks and typing in one test therefore do not show in the next.
class PanelNib : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Has to come before the first load, or the nib's class name would find no class. The
    // superclass passed here mirrors the C++ base of CountingField.
    NSRegisterClass(NSClassMake<CountingField>(kFieldClassName, NSTextField::classObject()));
    // The process id keeps test processes that run at the same time from writing to, or removing,
    // each other's directory.
    root_ = fs::temp_directory_path() / ("qx-appkit-nib-" + std::to_string(getpid()) + ".plugin");
    fs::create_directories(root_ / "Resources");
    std::ofstream(root_ / "Info.plist")
        << "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>org.qx210.tests.appkit-nib</string>"
           "</dict></plist>";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the bundle is opened below.
    std::ofstream(root_ / "Resources" / "Panel.nib") << kPanelNib;
    bundle_ = NSBundle::bundleWithPath(Str(root_.string()).get());
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // The asserts stop a test before its body runs. They are needed because subview and the test
  // bodies use the view without checking it.
  void SetUp() override {
    ASSERT_NE(bundle_, nullptr);
    panel_ = make<Panel>();
    // Leaves just the lines logged by this load for the failure message below.
    NSLogClearLines();
    ASSERT_TRUE(bundle_->loadNibNamed(CFSTR("Panel"), panel_.get())) << testing::PrintToString(NSLogCopyLines());
    ASSERT_TRUE(panel_->view);
  }
  // The field editor is reached through a global function, not through the panel. A test that
  // fails between beginEditing and endEditing would otherwise leave it editing a field that goes
  // away with panel_. This runs while panel_ still exists.
  void TearDown() override { NSFieldEditor()->abortEditing(); }

  NSView* subview(size_t index) const { return panel_->view->subviews().at(index); }

  static inline fs::path root_;
  static inline NSBundle* bundle_ = nullptr;
  CFRef<Panel*> panel_;
};

TEST_F(PanelNib, MakesTheControlsWithTheirAttributes) {
  ASSERT_EQ(panel_->view->subviews().size(), 6u);
  // Compares pointers, not contents: the outlet must hold the very object that sits in the tree,
  // not a second one made from the same description.
  ASSERT_EQ(subview(0), panel_->checkBox);
  EXPECT_EQ(panel_->checkBox->state(), NSOnState);
  EXPECT_TRUE(CFEqual(panel_->checkBox->title(), CFSTR("Job Accounting")));
  EXPECT_TRUE(CFEqual(panel_->checkBox->identifier(), CFSTR("OVJobAccount")));
  // The nib gives the pop-up no identifier, and the getter answers null for that, not an empty
  // string.
  EXPECT_EQ(panel_->popUp->identifier(), nullptr);

  NSPopUpButton* popUp = panel_->popUp;
  ASSERT_EQ(subview(1), popUp);
  // Two items from the attribute plus one from the children. The child comes after them, so Store
  // is at index 2.
  ASSERT_EQ(popUp->numberOfItems(), 3);
  EXPECT_TRUE(CFEqual(popUp->itemAtIndex(1)->title(), CFSTR("Secure Print")));
  EXPECT_FALSE(popUp->itemAtIndex(1)->isEnabled());
  EXPECT_TRUE(CFEqual(popUp->itemAtIndex(2)->title(), CFSTR("Store")));
  EXPECT_EQ(popUp->indexOfItemWithRepresentedObject(CFSTR("Store")), 2);
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0);
  EXPECT_FALSE(popUp->autoenablesItems());

  ASSERT_EQ(subview(2), panel_->field);
  EXPECT_EQ(CFStringToStdString(NSStringFromClass(panel_->field->getClass())), kFieldClassName);
  EXPECT_TRUE(CFEqual(panel_->field->stringValue(), CFSTR("abc")));

  auto* label = dynamic_cast<NSTextField*>(subview(3));
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isEditable());
  EXPECT_TRUE(CFEqual(label->textColor(), NSColor::grayColor()));

  NSView* key = subview(4);
  EXPECT_TRUE(key->isKindOfClass(NSSecureTextField::classObject()));
  EXPECT_TRUE(key->isHidden());
  EXPECT_TRUE(CFEqual(key->identifier(), CFSTR("SecurePass")));
  // The nib writes enabled as the integer 0 here and hidden as a boolean, so both spellings of a
  // flag are covered.
  EXPECT_FALSE(dynamic_cast<NSControl*>(key)->isEnabled());

  auto* group = dynamic_cast<NSMatrix*>(subview(5));
  ASSERT_NE(group, nullptr);
  // The cells attribute is an array of rows. Its single row holds Save as a plain string and
  // Delete as a dictionary, which gives 1 row and 2 columns, with Delete at row 0, column 1.
  EXPECT_EQ(group->numberOfRows(), 1);
  EXPECT_EQ(group->numberOfColumns(), 2);
  EXPECT_TRUE(CFEqual(group->cellAtRow(0, 1)->title(), CFSTR("Delete")));
  EXPECT_FALSE(group->cellAtRow(0, 1)->isEnabled());
}

TEST_F(PanelNib, ControlsSendTheirActionsToTheOwner) {
  ASSERT_TRUE(UserInput::click(panel_->checkBox));
  // The nib starts the box with state 1, so one click turns it off.
  EXPECT_EQ(panel_->checkBox->state(), NSOffState);
  // Item 1 is disabled in the nib and autoenablesItems is false, so the choice is refused. It must
  // send no action either: the list of senders at the end holds the pop-up just once, for item 2.
  EXPECT_FALSE(UserInput::chooseItem(panel_->popUp, 1));
  ASSERT_TRUE(UserInput::chooseItem(panel_->popUp, 2));

  ASSERT_TRUE(UserInput::beginEditing(panel_->field));
  // Typing adds to the text already there, so "abc" becomes "abcde". Each character is a change of
  // its own, hence two changes but one begin and one end.
  ASSERT_TRUE(UserInput::type("de"));
  ASSERT_TRUE(UserInput::endEditing());
  EXPECT_TRUE(CFEqual(panel_->field->stringValue(), CFSTR("abcde")));
  EXPECT_EQ(panel_->field->begins, 1);
  EXPECT_EQ(panel_->field->changes, 2);
  EXPECT_EQ(panel_->field->ends, 1);

  std::vector<NSObject*> senders;
  for (const auto& action : panel_->actions) {
    EXPECT_EQ(action.selector, "PanelAction:");
    senders.push_back(action.sender);
  }
  // The field's action comes last, after its editing has ended. Comparing the whole list checks
  // the order and also that no extra action was sent.
  EXPECT_EQ(senders, (std::vector<NSObject*>{panel_->checkBox, panel_->popUp, panel_->field}));
}

TEST_F(PanelNib, OwnerKeepsTheViewAndTheViewItsControls) {
  // Takes a reference of its own so that the box can still be looked at after the panel is gone.
  CFRef<NSButton*> box = CFRef<NSButton*>::retain(panel_->checkBox);
  // One reference is the view tree's and one is the local box. The panel's checkBox pointer adds
  // none.
  EXPECT_EQ(CFGetRetainCount(box.get()), 2);
  // Releases the panel, which lets go of its view, which in turn lets go of its controls. The
  // count drops from 2 to 1, and the box must no longer point to its old parent.
  panel_ = nullptr;
  EXPECT_EQ(CFGetRetainCount(box.get()), 1);
  EXPECT_EQ(box->superview(), nullptr);
}
TEST_F(PanelNib, ViewsKeepTheFramesOfTheDescription) {
  EXPECT_EQ(panel_->view->frame(), NSMakeRect(0, 0, 420, 160));
  EXPECT_EQ(panel_->checkBox->frame(), NSMakeRect(20, 118.5, 200, 18));
  EXPECT_EQ(panel_->checkBox->bounds(), NSMakeRect(0, 0, 200, 18));
  // The nib gives the pop-up no frame, so it stays at the zero rectangle.
  EXPECT_EQ(panel_->popUp->frame(), NSZeroRect);
}

// ------------------------------------------------------------ refused attributes

struct AttributeCase {
  const char* name;
  const char* className;
  const char* key;
  // A function, not a ready value, so that the object is created when the test runs and not while
  // the cases are being registered.
  std::function<CFRef<CFTypeRef>()> value;
  // The answer expected from setNibAttribute: true when the attribute is accepted.
  bool taken;
};

void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }

class NibAttribute : public testing::TestWithParam<AttributeCase> {};

TEST_P(NibAttribute, IsTakenOnlyWhenKnownAndOfTheRightKind) {
  const AttributeCase& c = GetParam();
  // Adopts the new instance without a further retain, so the reference that came with its creation
  // is released at the end of the test.
  CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(NSClassFromString(c.className)));
  ASSERT_TRUE(object);
  // The temporary from value() lives until the whole expression ends, so the raw pointer stays
  // valid during the call.
  EXPECT_EQ(object->setNibAttribute(c.key, c.value().get()), c.taken);
}

// Str already returns an owning reference, so there is nothing to adopt here, unlike in the two
// helpers below.
CFRef<CFTypeRef> text(const char* utf8) { return CFRef<CFTypeRef>(Str(utf8)); }

// The type constant must agree with the C type of value, which is read through a pointer.
CFRef<CFTypeRef> number(int value) { return CFRef<CFTypeRef>::adopt(CFNumberCreate(kCFNumberIntType, &value)); }

// Builds nested arrays and dictionaries from XML. The length leaves out the closing zero byte, and
// data is released on return while the parsed list lives on in the result.
CFRef<CFTypeRef> plist(const char* xml) {
  CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(CFDataCreate(reinterpret_cast<const uint8_t*>(xml), strlen(xml)));
  return CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(data.get(), false));
}

// Kinds are not converted: the text "1" is no state and "yes" is no flag, though a number serves
// as a flag. A known key with an unknown word, such as "toggle" or "red", is refused too. Lists
// are judged as a whole, so the array A, 2 fails for its second element. Controls also take the
// attributes of NSView, such as frame and identifier. The last case passes an empty reference,
// hence a null value.
INSTANTIATE_TEST_SUITE_P(
    Controls, NibAttribute,
    testing::Values(
        AttributeCase{"HiddenAsNumber", "NSView", "hidden", [] { return number(1); }, true},
        AttributeCase{"HiddenAsText", "NSView", "hidden", [] { return text("yes"); }, false},
        AttributeCase{"UnknownKey", "NSView", "tag", [] { return number(3); }, false},
        AttributeCase{"FrameNotInRectForm", "NSView", "frame", [] { return text("0 0 10 10"); }, false},
        AttributeCase{"FrameWithNegativeSize", "NSView", "frame", [] { return text("{{0, 0}, {-1, 10}}"); }, false},
        AttributeCase{"FrameAsNumber", "NSView", "frame", [] { return number(1); }, false},
        AttributeCase{"FrameOfAControl", "NSSecureTextField", "frame", [] { return text("{{1,2},{3,4}}"); }, true},
        AttributeCase{"IdentifierOnAControl", "NSPopUpButton", "identifier", [] { return text("OVPrintMode"); }, true},
        AttributeCase{"IdentifierAsNumber", "NSView", "identifier", [] { return number(1); }, false},
        AttributeCase{"StateAsText", "NSButton", "state", [] { return text("1"); }, false},
        AttributeCase{"UnknownButtonType", "NSButton", "buttonType", [] { return text("toggle"); }, false},
        AttributeCase{"ControlAttributeOnAButton", "NSButton", "enabled", [] { return number(0); }, true},
        AttributeCase{"ItemsNotAnArray", "NSPopUpButton", "items", [] { return text("Normal"); }, false},
        AttributeCase{"ItemOfTheWrongKind", "NSPopUpButton", "items",
                      [] { return plist("<plist><array><string>A</string><integer>2</integer></array></plist>"); },
                      false},
        AttributeCase{
            "ItemWithAnUnknownAttribute", "NSPopUpButton", "items",
            [] { return plist("<plist><array><dict><key>tag</key><integer>2</integer></dict></array></plist>"); },
            false},
        AttributeCase{"CellsNotRows", "NSMatrix", "cells",
                      [] { return plist("<plist><array><string>A</string></array></plist>"); }, false},
        AttributeCase{"UnknownTextColor", "NSTextField", "textColor", [] { return text("red"); }, false},
        AttributeCase{"ItemWithoutRepresentedObject", "NSMenuItem", "representedObject",
                      [] { return CFRef<CFTypeRef>(); }, false}),
    [](const testing::TestParamInfo<AttributeCase>& info) { return info.param.name; });

}  // namespace
