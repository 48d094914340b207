// Nib loading: objects by registered class name, attributes, children,
// outlets, actions, awakeFromNib, and refusal of malformed descriptions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Foundation.h"

namespace {

namespace fs = std::filesystem;

// Every hook call, in order, across all test objects.
std::vector<std::string>& Calls() {
  // The list is built on first use and shared by the whole process, so the fixture's SetUp clears
  // it before each test compares it.
  static std::vector<std::string> calls;
  return calls;
}

// Gives the name the class was registered under, such as NibTestControl, not the C++ type name; a
// null object gives "null".
std::string Name(const NSObject* object) {
  return object != nullptr ? CFStringToStdString(NSStringFromClass(object->getClass())) : "null";
}

// A view-like container that keeps (retains) its children.
class TestView : public NSObject {
 public:
  // Gives back the one reference that addNibChild took for each child. Children live exactly as
  // long as their view unless something else retains them.
  ~TestView() override {
    for (NSObject* child : children) child->release();
  }
  // Returning false for a key it doesn't know is how an object refuses an attribute;
  // RefusedConnectionsAreLoggedAndReported relies on the same answer from TestControl. The cast is
  // unchecked, so a nib must give "hidden" a boolean.
  bool setNibAttribute(std::string_view key, CFTypeRef value) override {
    if (key != "hidden") return false;
    hidden = CFBooleanGetValue(static_cast<CFBooleanRef>(value));
    return true;
  }
  bool addNibChild(NSObject* child) override {
    child->retain();
    children.push_back(child);
    Calls().push_back("child " + Name(child));
    return true;
  }
  void awakeFromNib() override { Calls().push_back("awake " + Name(this)); }

  bool hidden = false;
  std::vector<NSObject*> children;
};

// A control that sends its action to its target.
class TestControl : public NSObject {
 public:
  bool setNibAttribute(std::string_view key, CFTypeRef value) override {
    if (key != "title") return false;
    title = CFStringToStdString(static_cast<CFStringRef>(value));
    // Logged so that a test can see that attributes are set before the control is handed to its
    // parent.
    Calls().push_back("title " + title);
    return true;
  }
  bool setNibAction(std::string_view selector, NSObject* to) override {
    action = selector;
    // The target is not retained. In these nibs it is the owner, which keeps the view, which keeps
    // this control; a retain here would close a cycle and none of them would be freed.
    target = to;
    return true;
  }
  // Sends the stored selector with the control itself as sender, which is how the owner learns
  // whose title to record. Without a connected target it does nothing.
  void click() {
    if (target != nullptr) target->performSelector(action, this);
  }
  void awakeFromNib() override { Calls().push_back("awake " + Name(this)); }

  std::string title;
  std::string action;
  NSObject* target = nullptr;
};

// The nib's owner, as a panel is: keeps its view through an outlet.
class TestOwner : public NSObject {
 public:
  ~TestOwner() override { CFRelease(view); }
  bool setNibOutlet(std::string_view name, NSObject* destination) override {
    Calls().push_back("outlet " + std::string(name));
    if (name == "view") {
      // Retaining the new object before releasing the old one keeps it alive even if the same view
      // is connected twice.
      CFRetain(destination);
      CFRelease(view);
      view = static_cast<TestView*>(destination);
      return true;
    }
    if (name == "checkBox") {
      // A borrowed pointer, valid only while the view still holds the control, so it must not be
      // used after the view is gone.
      checkBox = static_cast<TestControl*>(destination);  // kept by the view
      return true;
    }
    return false;
  }
  // Records the sender's title rather than the selector, so tests can tell which control was
  // clicked. The cast assumes that only a TestControl sends ControlAction:.
  bool performSelector(std::string_view selector, NSObject* sender) override {
    if (selector != "ControlAction:") return false;
    actions.push_back(static_cast<TestControl*>(sender)->title);
    return true;
  }

  TestView* view = nullptr;
  TestControl* checkBox = nullptr;
  std::vector<std::string> actions;
};

// Gives each test a bundle on disk holding an Info.plist and, once WriteNib has run, one nib named
// Panel. Tests write the nib first, then load it with an owner and inspect the hook calls and the
// log.
class NibTest : public testing::Test {
 protected:
  // Runs once per test suite, and so again for MalformedNib, which inherits it. The nibs below
  // refer to these names, so they must be registered before any load.
  static void SetUpTestSuite() {
    const NSClass* root = NSClassFromString("NSObject");
    NSRegisterClass(NSClassMake<TestView>("NibTestView", root));
    NSRegisterClass(NSClassMake<TestControl>("NibTestControl", root));
    // A class that is known by name but has null where the others have what NSClassMake supplies.
    // ClassThatCannotBeMade uses it to tell this refusal from that of an unknown name.
    NSRegisterClass(NSClass{"NibTestAbstract", root, nullptr, {}});
  }

  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directories.
    // Tests within one process reuse the same path, which is why TearDown removes it.
    root_ = fs::temp_directory_path() / ("qx-nib-" + std::to_string(getpid()));
    fs::create_directories(root_ / "Resources");
    std::ofstream(root_ / "Info.plist") << "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
                                           "<string>org.qx210.tests.nib</string></dict></plist>";
    bundle_ = NSBundle::bundleWithPath(CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(root_.string())).get());
    ASSERT_NE(bundle_, nullptr);
    // Both logs outlast a test, and the tests compare them exactly, so leftovers from an earlier
    // one would make them fail.
    Calls().clear();
    NSLogClearLines();
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteNib(const std::string& body) {
    // The stream is a temporary, so the file is flushed and closed when this statement ends and a
    // following Load sees all of it. Writing again truncates the same file.
    std::ofstream(root_ / "Resources" / "Panel.nib") << "<plist version=\"1.0\">" << body << "</plist>";
  }

  bool Load(NSObject* owner) { return bundle_->loadNibNamed(CFSTR("Panel"), owner); }

  fs::path root_;
  NSBundle* bundle_ = nullptr;
};

// One top-level view with two controls as children. "File's Owner" is not among the objects: it is
// the reserved id for the object passed to the load, usable as the source of an outlet or the
// target of an action.
constexpr const char* kPanelNib = R"(<dict>
  <key>objects</key><array>
    <dict><key>class</key><string>NibTestView</string><key>id</key><string>view</string>
      <key>attributes</key><dict><key>hidden</key><true/></dict>
      <key>children</key><array>
        <dict><key>class</key><string>NibTestControl</string><key>id</key><string>check</string>
          <key>attributes</key><dict><key>title</key><string>Job Accounting</string></dict></dict>
        <dict><key>class</key><string>NibTestControl</string><key>id</key><string>other</string>
          <key>attributes</key><dict><key>title</key><string>Other</string></dict></dict>
      </array></dict>
  </array>
  <key>outlets</key><array>
    <dict><key>source</key><string>File's Owner</string><key>name</key><string>view</string><key>destination</key><string>view</string></dict>
    <dict><key>source</key><string>File's Owner</string><key>name</key><string>checkBox</string><key>destination</key><string>check</string></dict>
  </array>
  <key>actions</key><array>
    <dict><key>source</key><string>check</string><key>selector</key><string>ControlAction:</string><key>target</key><string>File's Owner</string></dict>
    <dict><key>source</key><string>other</string><key>selector</key><string>ControlAction:</string><key>target</key><string>File's Owner</string></dict>
  </array>
</dict>)";

TEST_F(NibTest, InstantiatesConnectsAndAwakes) {
  WriteNib(kPanelNib);
  CFRef<TestOwner*> owner = CFRef<TestOwner*>::adopt(new TestOwner());
  ASSERT_TRUE(Load(owner.get()));
  ASSERT_NE(owner->view, nullptr);
  EXPECT_TRUE(owner->view->hidden);
  ASSERT_EQ(owner->view->children.size(), 2u);
  EXPECT_EQ(owner->checkBox, owner->view->children[0]);
  EXPECT_EQ(Name(owner->checkBox), "NibTestControl");
  // A child gets its attributes before its parent receives it, and siblings follow document order.
  // Outlets are connected after all objects exist, and awakeFromNib comes last, parent before
  // children, when every connection can be relied on.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"title Job Accounting", "child NibTestControl", "title Other",
                                               "child NibTestControl", "outlet view", "outlet checkBox",
                                               "awake NibTestView", "awake NibTestControl", "awake NibTestControl"}));
  // Clicking follows the nib's actions end to end: the control sends ControlAction: to the owner,
  // which records the title.
  owner->checkBox->click();
  static_cast<TestControl*>(owner->view->children[1])->click();
  EXPECT_EQ(owner->actions, (std::vector<std::string>{"Job Accounting", "Other"}));
  EXPECT_TRUE(NSLogCopyLines().empty());
}

TEST_F(NibTest, OwnerKeepsTheTopLevelObjectsAlive) {
  WriteNib(kPanelNib);
  CFRef<TestOwner*> owner = CFRef<TestOwner*>::adopt(new TestOwner());
  ASSERT_TRUE(Load(owner.get()));
  // A count of 1 also shows that the loader has dropped its own references; a higher one would
  // mean a leak.
  EXPECT_EQ(CFGetRetainCount(owner->view), 1);      // the owner's outlet
  EXPECT_EQ(CFGetRetainCount(owner->checkBox), 1);  // its parent view
}

// The description is kept between loads: each load still makes its own
// objects, a file rewritten in place (same length, same moment) is read
// anew, and a nib refused for a class not yet registered is checked again.
TEST_F(NibTest, KeptDescriptionFollowsTheFileAndTheClasses) {
  WriteNib(kPanelNib);
  CFRef<TestOwner*> first = CFRef<TestOwner*>::adopt(new TestOwner());
  CFRef<TestOwner*> second = CFRef<TestOwner*>::adopt(new TestOwner());
  ASSERT_TRUE(Load(first.get()));
  ASSERT_TRUE(Load(second.get()));
  // Both owners are still alive here, so different addresses really mean different views and not
  // reused memory.
  EXPECT_NE(first->view, second->view);
  EXPECT_EQ(second->checkBox->title, "Job Accounting");

  std::string renamed = kPanelNib;
  // Both titles have 14 characters, so the file keeps its length and a check of size alone would
  // miss the change.
  renamed.replace(renamed.find("Job Accounting"), 14, "Accounting Job");
  WriteNib(renamed);
  CFRef<TestOwner*> third = CFRef<TestOwner*>::adopt(new TestOwner());
  ASSERT_TRUE(Load(third.get()));
  EXPECT_EQ(third->checkBox->title, "Accounting Job");

  // Without outlets or actions this nib needs no owner, so null can be passed.
  WriteNib(
      "<dict><key>objects</key><array><dict><key>class</key><string>NibTestLateView</string></dict></array></dict>");
  EXPECT_FALSE(Load(nullptr));
  // The file is not touched between the two loads; only the registration changes, so the earlier
  // refusal must not be remembered.
  NSRegisterClass(NSClassMake<TestView>("NibTestLateView", NSClassFromString("NSObject")));
  EXPECT_TRUE(Load(nullptr));
}

// Unlike the malformed nibs below, this description is well formed; it is the objects that refuse.
// TestControl has no "colour" and TestOwner has no outlet "nothing".
TEST_F(NibTest, RefusedConnectionsAreLoggedAndReported) {
  WriteNib(R"(<dict><key>objects</key><array>
      <dict><key>class</key><string>NibTestControl</string><key>id</key><string>c</string>
        <key>attributes</key><dict><key>colour</key><string>red</string></dict></dict></array>
    <key>outlets</key><array>
      <dict><key>source</key><string>File's Owner</string><key>name</key><string>nothing</string><key>destination</key><string>c</string></dict>
    </array></dict>)");
  CFRef<TestOwner*> owner = CFRef<TestOwner*>::adopt(new TestOwner());
  EXPECT_FALSE(Load(owner.get()));
  std::vector<std::string> lines = NSLogCopyLines();
  // Two lines show that the load went on to the outlets after the attribute was refused, while
  // still returning false at the end.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("attribute colour of NibTestControl"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("outlet nothing"), std::string::npos) << lines[1];
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The body goes between the plist tags that WriteNib adds.
struct MalformedCase {
  const char* name;
  const char* body;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class MalformedNib : public NibTest, public testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedNib, MakesNothing) {
  WriteNib(GetParam().body);
  CFRef<TestOwner*> owner = CFRef<TestOwner*>::adopt(new TestOwner());
  EXPECT_FALSE(Load(owner.get()));
  // No hook ran, so the description is refused as a whole before objects are set up.
  // OutletToUnknownID shows it best: its view is valid, yet not even that view is awakened.
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(NSLogCopyLines().size(), 1u);
}

// Each body has a single defect, matching the one log line expected. All but the last are
// well-formed XML with the wrong structure; NotAPropertyList leaves its dict unclosed, so parsing
// itself fails.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, MalformedNib,
    testing::ValuesIn(std::vector<MalformedCase>{
        {"NotADictionary", "<array/>"},
        {"NoObjects", "<dict/>"},
        {"UnknownClass",
         "<dict><key>objects</key><array><dict><key>class</key><string>NoSuchClass</string></dict></array></dict>"},
        {"ClassThatCannotBeMade",
         "<dict><key>objects</key><array><dict><key>class</key><string>NibTestAbstract</string></dict></array></dict>"},
        {"ObjectWithoutClass",
         "<dict><key>objects</key><array><dict><key>id</key><string>a</string></dict></array></dict>"},
        {"DuplicateID",
         "<dict><key>objects</key><array>"
         "<dict><key>class</key><string>NibTestView</string><key>id</key><string>a</string></dict>"
         "<dict><key>class</key><string>NibTestView</string><key>id</key><string>a</string></dict></array></dict>"},
        {"OwnerIDTaken",
         "<dict><key>objects</key><array><dict><key>class</key><string>NibTestView</string><key>id</key>"
         "<string>File's Owner</string></dict></array></dict>"},
        {"AttributesNotADictionary",
         "<dict><key>objects</key><array><dict><key>class</key><string>NibTestView</string><key>attributes</key>"
         "<array/></dict></array></dict>"},
        {"OutletToUnknownID",
         "<dict><key>objects</key><array><dict><key>class</key><string>NibTestView</string></dict></array>"
         "<key>outlets</key><array><dict><key>source</key><string>File's "
         "Owner</string><key>name</key><string>view</string>"
         "<key>destination</key><string>ghost</string></dict></array></dict>"},
        {"ActionWithoutSelector",
         "<dict><key>objects</key><array><dict><key>class</key><string>NibTestControl</string><key>id</key><string>c</"
         "string></dict></array>"
         "<key>actions</key><array><dict><key>source</key><string>c</string><key>target</key><string>File's "
         "Owner</string></dict></array></dict>"},
        {"NotAPropertyList", "<dict><key>objects</key>"},
    }),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// No nib is written here, so the bundle has nothing under the name Absent; a null name must be
// refused in the same way.
TEST_F(NibTest, MissingNibIsReported) {
  CFRef<TestOwner*> owner = CFRef<TestOwner*>::adopt(new TestOwner());
  EXPECT_FALSE(bundle_->loadNibNamed(CFSTR("Absent"), owner.get()));
  EXPECT_FALSE(bundle_->loadNibNamed(nullptr, owner.get()));
}

}  // namespace
