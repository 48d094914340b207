// Bundles: a plug-in's folder with its Info.plist, its loadable module, its
// localizations with their strings tables, and its nibs.
//
// A bundle is a folder:
//   <name>.plugin/Info.plist            XML property list: "CFBundleIdentifier"
//                                        (required), "CFBundleExecutable" (the
//                                        module's file name in the folder),
//                                        "NSPrincipalClass"
//   <name>.plugin/<CFBundleExecutable>  the loadable module
//   <name>.plugin/Resources/<Table>.strings
//                                        XML property list, a dictionary of
//                                        string keys to string values
//   <name>.plugin/Resources/<Name>.nib  XML property list, see loadNibNamed
//   <name>.plugin/Resources/<lang>.lproj/
//                                        one folder per localization ("en",
//                                        "ja", "pt_BR"), holding that
//                                        language's strings tables and, where
//                                        they differ, its nibs
//
// Localized resources are looked up in the folder of the preferred
// localization, then in that of the development localization (Info.plist's
// "CFBundleDevelopmentRegion", "en" when absent), then in Resources/ itself,
// so a bundle without localization folders works as before.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CoreFoundation.h"
#include "platform/Runtime.h"

// A module exports one function, which the bundle's load() calls once:
//   NS_BUNDLE_EXPORT int NSBundleRegisterClasses(NSBundle* bundle) { ... }
// It registers the module's classes (with the plug-in's suffix) and answers
// 0, or non-zero when a registration was refused.
#define NS_BUNDLE_EXPORT extern "C" __attribute__((visibility("default")))
inline constexpr const char* kNSBundleEntryName = "NSBundleRegisterClasses";

class QX_PLATFORM_API NSBundle : public NSObject {
 public:
  // Opens the bundle at path and registers it under its identifier, or
  // answers the bundle already registered from that path. Null when the
  // folder has no readable Info.plist with a "CFBundleIdentifier", or when
  // another folder already registered that identifier. The bundle lives as
  // long as the process (borrowed).
  static NSBundle* bundleWithPath(CFStringRef path);
  // The registered bundle with that identifier, or null.
  static NSBundle* bundleWithIdentifier(CFStringRef identifier);

  CFStringRef bundleIdentifier() const;
  CFStringRef bundlePath() const;
  CFStringRef resourcePath() const;  // bundlePath + "/Resources"
  CFDictionaryRef infoDictionary() const;

  // Loads the module (dlopen RTLD_NOW | RTLD_LOCAL) and calls its
  // NSBundleRegisterClasses once. On failure answers false and, when error
  // is given, sets it to the reason (the dlerror text, a missing entry, the
  // entry's non-zero status). A bundle that loaded stays loaded; asking
  // again answers true. A failed bundle is not retried.
  Boolean load(std::string* error = nullptr);
  Boolean isLoaded() const;
  // The class named by "NSPrincipalClass", loading the bundle first; null
  // when it does not load or the class is not registered.
  const NSClass* principalClass();

  // The localizations the bundle has: the names of its Resources/*.lproj
  // folders, sorted.
  const std::vector<std::string>& localizations() const;
  // "CFBundleDevelopmentRegion" of Info.plist, or "en".
  const std::string& developmentLocalization() const;
  // The bundle's localization for the user's preferred languages
  // (NSPreferredLanguages): one name, or none when the bundle has no
  // localization folders. See preferredLocalizationsFromArray.
  std::vector<std::string> preferredLocalizations() const;
  // Picks from localizations the one for the first preference that has
  // one: a localization named as the preference ("ja_JP" and "ja-JP" are
  // one name, letter case aside), else one of the preference's language
  // ("ja" for "ja-JP", "ja_JP" for "ja"). None matching: development when
  // it is among localizations, else nothing.
  static std::vector<std::string> preferredLocalizationsFromArray(const std::vector<std::string>& localizations,
                                                                  const std::vector<std::string>& preferences,
                                                                  std::string_view development = "en");
  // The path of the resource <name>.<type> (type empty: <name>) in the
  // localized search order above, or nothing when no folder has it.
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;

  // The entry for key in the strings table <table>.strings (table null or
  // empty: "Localizable"), looked for in the localized search order above:
  // a key the preferred language's table lacks comes from the development
  // language's. Else value when it is non-empty; else key itself. The result
  // is borrowed: from the bundle's table, or the argument passed (a null key
  // gives value, or null). Tables are read once and kept.
  CFStringRef localizedStringForKey(CFStringRef key, CFStringRef value, CFStringRef table);

  // Instantiates <name>.nib, found by pathForResource, with owner as
  // "File's Owner".
  //
  // The nib is a dictionary:
  //   "objects": array of object descriptions, each a dictionary with
  //       "class"      the registered class name (required)
  //       "id"         a name that outlets and actions refer to (optional,
  //                    unique; "File's Owner" is reserved for the owner)
  //       "attributes" dictionary, passed in order to setNibAttribute
  //       "children"   array of object descriptions, each made and passed
  //                    in order to the parent's addNibChild
  //   "outlets": array of {"source", "name", "destination"}: setNibOutlet
  //       (name, destination) on source; source and destination are ids
  //   "actions": array of {"source", "selector", "target"}: setNibAction
  //       (selector, target) on source (the control)
  //
  // Order: every object is made and given its attributes and children
  // (parents before children), then the outlets, then the actions are
  // connected, then awakeFromNib is called on every object in the order they
  // were made. Ownership: the loader releases its own reference to each
  // object when it returns, so an object lives on only when someone kept it:
  // a parent keeps its children, and the owner keeps the top-level objects
  // it wants through its outlet setters (which retain).
  //
  // The description is read and checked once and kept for as long as the
  // file holds the same bytes.
  //
  // Answers false, making nothing, when the nib is missing or malformed (an
  // unknown class, a duplicate or unknown id, a missing field), and logs why
  // in one NSLog line. Answers false after loading when an object refused an
  // attribute, child, outlet or action (its hook answered false), with one
  // NSLog line for each refusal. Connections from a null owner are skipped.
  Boolean loadNibNamed(CFStringRef name, NSObject* owner);

  ~NSBundle() override;

 private:
  struct State;
  explicit NSBundle(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};
