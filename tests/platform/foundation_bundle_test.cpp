// Bundles: the registry by identifier, strings tables, and plug-in modules
// built from the same sources living side by side in one process.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Foundation.h"

namespace {

namespace fs = std::filesystem;

// CFStringCreateWithStdString hands over a reference, which adopt takes without adding one, so the
// string is released when the CFRef goes out of scope.
CFRef<CFStringRef> Text(const std::string& utf8) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(utf8));
}

std::string ModuleBundle(const std::string& name) { return std::string(QX_TEST_MODULES_DIR) + "/" + name + ".plugin"; }

// The temporary CFRef keeps the path string alive until the end of this statement, which is long
// enough for the call. The bundle comes back as a plain pointer, and no test here releases it.
NSBundle* Open(const std::string& path) { return NSBundle::bundleWithPath(Text(path).get()); }

// Makes an object by registered class name alone, so a test can reach classes that live in a
// module without including their headers. When nothing is made, the text "<no object>" makes the
// comparison fail readably.
std::string Describe(const char* className) {
  CFRef<NSObject*> object = CFRef<NSObject*>::adopt(NSCreateInstance(NSClassFromString(className)));
  return object ? CFStringToStdString(object->description().get()) : "<no object>";
}

// A bundle folder written by the test, removed afterwards.
class TempBundle : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel test processes apart and the test name keeps tests within one
    // process apart. The folder is emptied first because a killed run with the same id may have
    // left files behind.
    root_ = fs::temp_directory_path() / ("qx-bundle-" + std::to_string(getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "Resources");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // test opens the bundle. The parent folder must exist already; SetUp makes only Resources.
  void Write(const fs::path& relative, const std::string& text) { std::ofstream(root_ / relative) << text; }

  // Both texts go into the XML unescaped, so they must hold no markup characters. The executable
  // need not exist: a bundle naming "none.so" still opens, and only load needs the file.
  void WriteInfo(const std::string& identifier, const std::string& executable) {
    Write("Info.plist", "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" + identifier +
                            "</string><key>CFBundleExecutable</key><string>" + executable + "</string></dict></plist>");
  }

  fs::path root_;
};

TEST_F(TempBundle, IsFoundByIdentifierOnceOpened) {
  WriteInfo("org.qx210.tests.found", "none.so");
  // Having the folder on disk is not enough: the identifier is known only after the bundle has
  // been opened. The registry is shared by the whole process, so each test that opens a folder
  // here uses its own identifier.
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("org.qx210.tests.found")), nullptr);
  NSBundle* bundle = Open(root_.string());
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("org.qx210.tests.found")), bundle);
  // Another spelling of the same folder must give the same bundle. Compared as plain text, it
  // would look like a second folder claiming a taken identifier.
  EXPECT_EQ(Open(root_.string() + "/."), bundle);
  EXPECT_EQ(CFStringToStdString(bundle->bundleIdentifier()), "org.qx210.tests.found");
  EXPECT_EQ(CFStringToStdString(bundle->resourcePath()), CFStringToStdString(bundle->bundlePath()) + "/Resources");
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("org.qx210.tests.missing")), nullptr);
  EXPECT_EQ(NSBundle::bundleWithIdentifier(nullptr), nullptr);
  EXPECT_TRUE(bundle->isKindOfClass(NSClassFromString("NSBundle")));
}

TEST_F(TempBundle, SecondFolderWithTheSameIdentifierIsRefused) {
  WriteInfo("org.qx210.tests.twice", "none.so");
  ASSERT_NE(Open(root_.string()), nullptr);
  // This folder lies beside root_, not in it, so TearDown does not remove it. The check before the
  // last line is an EXPECT, which lets the removal run even when it fails.
  fs::path other = root_.string() + "-other";
  fs::create_directories(other);
  fs::copy_file(root_ / "Info.plist", other / "Info.plist");
  EXPECT_EQ(Open(other.string()), nullptr);
  fs::remove_all(other);
}

TEST_F(TempBundle, FolderWithoutUsableInfoIsNoBundle) {
  // The same folder is tried with no Info.plist, with one lacking an identifier and with one that
  // cannot be parsed; a folder that does not exist and a null path follow.
  EXPECT_EQ(Open(root_.string()), nullptr);
  Write("Info.plist", "<plist version=\"1.0\"><dict><key>CFBundleExecutable</key><string>x</string></dict></plist>");
  EXPECT_EQ(Open(root_.string()), nullptr);
  Write("Info.plist", "not a property list");
  EXPECT_EQ(Open(root_.string()), nullptr);
  EXPECT_EQ(Open((root_ / "absent").string()), nullptr);
  EXPECT_EQ(NSBundle::bundleWithPath(nullptr), nullptr);
}

TEST_F(TempBundle, StringsTableAnswersEntryValueOrKey) {
  WriteInfo("org.qx210.tests.strings", "none.so");
  Write("Resources/Localizable.strings",
        "<plist version=\"1.0\"><dict><key>PDETitle</key><string>Job Accounting</string>"
        "<key>Number</key><integer>3</integer></dict></plist>");
  Write("Resources/Alerts.strings",
        "<plist version=\"1.0\"><dict><key>PDETitle</key><string>Alert</string></dict></plist>");
  NSBundle* bundle = Open(root_.string());
  ASSERT_NE(bundle, nullptr);
  // A null table and an empty one both mean Localizable. On a miss the value is the answer unless
  // it is null or empty, and then the key is: "Missing" with "fallback" gives "fallback", with ""
  // it gives "Missing". "Number" exists but holds an integer, so it counts as a miss.
  struct Case {
    CFStringRef key;
    CFStringRef value;
    CFStringRef table;
    const char* expected;
  } cases[] = {
      {CFSTR("PDETitle"), nullptr, nullptr, "Job Accounting"},
      {CFSTR("PDETitle"), CFSTR("fallback"), CFSTR(""), "Job Accounting"},
      {CFSTR("PDETitle"), nullptr, CFSTR("Localizable"), "Job Accounting"},
      {CFSTR("PDETitle"), nullptr, CFSTR("Alerts"), "Alert"},
      {CFSTR("Missing"), nullptr, nullptr, "Missing"},
      {CFSTR("Missing"), CFSTR(""), nullptr, "Missing"},
      {CFSTR("Missing"), CFSTR("fallback"), nullptr, "fallback"},
      {CFSTR("Number"), nullptr, nullptr, "Number"},
      {CFSTR("PDETitle"), nullptr, CFSTR("NoSuchTable"), "PDETitle"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CFStringToStdString(bundle->localizedStringForKey(c.key, c.value, c.table)), c.expected)
        << CFStringToStdString(c.key) << " in " << CFStringToStdString(c.table);
  }
  EXPECT_EQ(bundle->localizedStringForKey(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(TempBundle, LoadReportsWhyAModuleCannotBeUsed) {
  WriteInfo("org.qx210.tests.unloadable", "missing.so");
  NSBundle* bundle = Open(root_.string());
  ASSERT_NE(bundle, nullptr);
  std::string error;
  // Opening succeeded without the executable; the failure shows up only here, and the message has
  // to name the file.
  EXPECT_FALSE(bundle->load(&error));
  EXPECT_NE(error.find("missing.so"), std::string::npos) << error;
  EXPECT_FALSE(bundle->isLoaded());
  EXPECT_EQ(bundle->principalClass(), nullptr);
}

TEST_F(TempBundle, LoadRefusesAModuleWithoutTheEntry) {
  Dl_info info{};
  // dladdr returns zero on failure and otherwise names the file that holds NSUserName. Linked in
  // as the bundle's executable, it is a real module that lacks the entry function, so the error
  // must name that function.
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&NSUserName), &info), 0);
  fs::create_symlink(info.dli_fname, root_ / "platform.so");
  WriteInfo("org.qx210.tests.noentry", "platform.so");
  NSBundle* bundle = Open(root_.string());
  ASSERT_NE(bundle, nullptr);
  std::string error;
  EXPECT_FALSE(bundle->load(&error));
  EXPECT_NE(error.find("NSBundleRegisterClasses"), std::string::npos) << error;
}

// The bundles built beside the tests from tests/platform/modules.
class ModuleBundles : public testing::Test {
 protected:
  // Opened once for the suite. Tests that need the classes call load themselves, so each can be
  // run alone or in another order.
  static void SetUpTestSuite() {
    alpha_ = Open(ModuleBundle("widget-alpha"));
    beta_ = Open(ModuleBundle("widget-beta"));
    again_ = Open(ModuleBundle("widget-alpha-again"));
  }
  static inline NSBundle* alpha_ = nullptr;
  static inline NSBundle* beta_ = nullptr;
  static inline NSBundle* again_ = nullptr;
};

TEST_F(ModuleBundles, EachRegistersItsSuffixedClasses) {
  ASSERT_NE(alpha_, nullptr);
  ASSERT_NE(beta_, nullptr);
  std::string error;
  ASSERT_TRUE(alpha_->load(&error)) << error;
  ASSERT_TRUE(beta_->load(&error)) << error;
  // Loading a loaded bundle again must succeed without registering twice, since a second
  // registration of a suffix is refused.
  EXPECT_TRUE(alpha_->load());
  EXPECT_EQ(alpha_->principalClass(), NSClassFromString("Widget_Alpha"));
  EXPECT_EQ(beta_->principalClass(), NSClassFromString("Widget_Beta"));
  // Without this check the comparison for alpha_ would also pass if both sides were null.
  EXPECT_NE(alpha_->principalClass(), nullptr);
}

TEST_F(ModuleBundles, SameNamedHiddenFunctionsStayApart) {
  ASSERT_TRUE(alpha_->load());
  ASSERT_TRUE(beta_->load());
  EXPECT_EQ(Describe("Widget_Alpha"), "Widget_Alpha=1");
  EXPECT_EQ(Describe("Widget_Beta"), "Widget_Beta=2");
  // RTLD_DEFAULT searches the symbols visible to the whole process, so null shows that neither
  // loaded module has leaked the function name into it.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "QXTestModuleValue"), nullptr);
}

TEST_F(ModuleBundles, ExportOnlyTheEntry) {
  for (const char* name : {"widget-alpha", "widget-beta"}) {
    std::string path = ModuleBundle(name) + "/" + name + ".so";
    // For a module that is already loaded, dlopen only adds a reference, which dlclose gives back.
    // RTLD_LOCAL keeps the symbols out of the global scope, so this test cannot disturb the
    // RTLD_DEFAULT search above.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    EXPECT_NE(dlsym(module, "NSBundleRegisterClasses"), nullptr);
    EXPECT_EQ(dlsym(module, "QXTestModuleValue"), nullptr);
    dlclose(module);
  }
}

TEST_F(ModuleBundles, SecondRegistrationOfASuffixIsRefused) {
  ASSERT_TRUE(alpha_->load());
  ASSERT_NE(again_, nullptr);
  std::string error;
  // alpha_ has to be loaded first so that the suffix is taken. The refusal must leave the first
  // Widget_Alpha in place, and a repeated attempt must be refused too.
  EXPECT_FALSE(again_->load(&error));
  EXPECT_NE(error.find("answered 1"), std::string::npos) << error;
  EXPECT_EQ(Describe("Widget_Alpha"), "Widget_Alpha=1");
  EXPECT_FALSE(again_->load());
}

TEST_F(ModuleBundles, CarryTheirResources) {
  ASSERT_NE(beta_, nullptr);
  EXPECT_EQ(NSBundle::bundleWithIdentifier(CFSTR("org.qx210.tests.widget-beta")), beta_);
  // The bytes are the UTF-8 form of two German letters. The space after \x9F matters: a hex escape
  // runs on through hex digits, so a "d" directly after it would be swallowed.
  EXPECT_EQ(CFStringToStdString(beta_->localizedStringForKey(CFSTR("Greeting"), nullptr, nullptr)),
            "Gr\xC3\xBC\xC3\x9F dich");
  EXPECT_EQ(CFStringToStdString(beta_->localizedStringForKey(CFSTR("Farewell"), nullptr, nullptr)), "Farewell");
}

}  // namespace
