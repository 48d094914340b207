// Bundles: the registry by identifier, Info.plist, module loading,
// localizations and strings tables.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSPreferredLanguages.h"

namespace {

// Opening a bundle by path resolves the folder, reads and checks its property list, and enters one
// object in a process-wide registry under both path and identifier, so later lookups by either
// give the same pointer. The module is loaded on first demand and the outcome kept. Resource and
// string lookups share one folder order: the chosen localization, the development one, then the
// plain resources folder. Strings tables are parsed on first use and cached per bundle, missing
// ones included.
constexpr const char* kInfoPlist = "Info.plist";
constexpr const char* kResources = "Resources";
constexpr const char* kDefaultTable = "Localizable";
constexpr std::string_view kLocalizationSuffix = ".lproj";
constexpr const char* kDefaultDevelopmentLocalization = "en";
const CFStringRef kIdentifierKey = CFSTR("CFBundleIdentifier");
const CFStringRef kExecutableKey = CFSTR("CFBundleExecutable");
const CFStringRef kPrincipalClassKey = CFSTR("NSPrincipalClass");
const CFStringRef kDevelopmentRegionKey = CFSTR("CFBundleDevelopmentRegion");

const NSClass* BundleClass() {
  static const NSClass* const cls = NSRegisterClass(NSClass{
      "NSBundle",
      NSClassFromString("NSObject"),
      nullptr,
      {"bundleWithPath:", "bundleWithIdentifier:", "bundleIdentifier", "bundlePath", "resourcePath", "infoDictionary",
       "load", "isLoaded", "principalClass", "localizedStringForKey:value:table:", "loadNibNamed:owner:"}});
  return cls;
}

// Registered when the library loads, so that the name is known before use.
[[maybe_unused]] const NSClass* const kRegistered = BundleClass();

// The absolute path with symbolic links resolved, or nothing.
std::optional<std::string> CanonicalPath(CFStringRef path) {
  std::string text = CFStringToStdString(path);
  if (text.empty()) {
    return std::nullopt;
  }
  char resolved[PATH_MAX];
  // realpath fails for a path that does not exist, so a missing bundle folder ends here. Resolving
  // links and dots brings different spellings of one folder to the same registry key.
  if (realpath(text.c_str(), resolved) == nullptr) {
    return std::nullopt;
  }
  return std::string(resolved);
}

// Both maps point at the same bundles. The mutex is held from the first lookup until both have the
// new entry, so neither is seen without the other.
struct Registry {
  std::mutex mutex;
  std::map<std::string, NSBundle*, std::less<>> byPath;
  std::map<std::string, NSBundle*, std::less<>> byIdentifier;
};

Registry& Bundles() {
  // Bundles live as long as the process: their modules stay loaded and
  // their classes registered.
  static auto* registry = new Registry();
  return *registry;
}

using EntryFunction = int (*)(NSBundle*);

// Opens the bundle's module and runs its entry; the reason when it fails.
std::optional<std::string> LoadModule(NSBundle* bundle, CFDictionaryRef info) {
  CFTypeRef executable = CFDictionaryGetValue(info, kExecutableKey);
  if (CFGetTypeID(executable) != CFStringGetTypeID()) {
    return "Info.plist names no CFBundleExecutable";
  }
  std::string modulePath =
      CFStringToStdString(bundle->bundlePath()) + "/" + CFStringToStdString(static_cast<CFStringRef>(executable));
  // Local binding: two plug-ins built from the same sources never resolve
  // each other's symbols.
  void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    return reason != nullptr ? reason : "dlopen failed";
  }
  auto entry = reinterpret_cast<EntryFunction>(dlsym(module, kNSBundleEntryName));
  if (entry == nullptr) {
    std::string reason = std::string(modulePath) + ": no " + kNSBundleEntryName;
    dlclose(module);
    return reason;
  }
  // From here the module stays loaded: classes it registered point into it.
  int status = entry(bundle);
  if (status != 0) {
    return std::string(kNSBundleEntryName) + " of " + CFStringToStdString(bundle->bundleIdentifier()) + " answered " +
           std::to_string(status);
  }
  return std::nullopt;
}

// The names of the <lang>.lproj folders in resources, sorted.
std::vector<std::string> ScanLocalizations(const std::string& resources) {
  std::vector<std::string> names;
  std::error_code error;
  // With an error_code, the iterator over a missing folder starts at its end, so a bundle without
  // resources simply has no localizations.
  for (const auto& entry : std::filesystem::directory_iterator(resources, error)) {
    std::string name = entry.path().filename().string();
    // The strict size test drops a folder named just ".lproj", which would give an empty name.
    // "pt_BR.lproj" keeps its first 11 - 6 = 5 characters, "pt_BR".
    if (name.size() > kLocalizationSuffix.size() && name.ends_with(kLocalizationSuffix) && entry.is_directory(error)) {
      names.push_back(name.substr(0, name.size() - kLocalizationSuffix.size()));
    }
  }
  // Directory order is unspecified and MatchPreference takes the first hit, so sorting keeps its
  // choice the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DevelopmentLocalization(CFDictionaryRef info) {
  CFTypeRef region = CFDictionaryGetValue(info, kDevelopmentRegionKey);
  if (CFGetTypeID(region) == CFStringGetTypeID() && CFStringGetLength(static_cast<CFStringRef>(region)) > 0) {
    return CFStringToStdString(static_cast<CFStringRef>(region));
  }
  return kDefaultDevelopmentLocalization;
}

// A localization name compared without regard to case or to "_" against
// "-": "pt_BR", "pt-br" and "PT_BR" name one localization.
std::string LocalizationKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    // Only ASCII letters are folded, by range and not through tolower, so the C locale cannot
    // change the result and other UTF-8 bytes pass unchanged.
    c = c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return key;
}

// "zh_Hant_TW" becomes "zh-hant-tw" and then "zh". Without a separator, find gives npos and substr
// keeps the whole key.
std::string LanguageKey(std::string_view name) {
  std::string key = LocalizationKey(name);
  return key.substr(0, key.find('-'));
}

// Two passes: the full name first, then the language alone, so an exact match late in the list
// beats a language match early in it. "pt-BR" against {"pt", "pt_BR"} gives "pt_BR"; against
// {"en", "pt_PT"} it gives "pt_PT". The name is returned as spelled in the list, because folder
// paths are built from it.
std::optional<std::string> MatchPreference(const std::vector<std::string>& localizations, std::string_view preference) {
  auto named = [&](auto key, std::string_view wanted) -> std::optional<std::string> {
    for (const std::string& localization : localizations) {
      if (key(localization) == wanted) {
        return localization;
      }
    }
    return std::nullopt;
  };
  if (std::optional<std::string> exact = named(LocalizationKey, LocalizationKey(preference))) {
    return exact;
  }
  std::string language = LanguageKey(preference);
  // An empty language, from a preference that is empty or starts with a separator, would otherwise
  // match a name such as "_x", whose language key is empty too.
  return language.empty() ? std::nullopt : named(LanguageKey, language);
}

}  // namespace

struct NSBundle::State {
  CFRef<CFStringRef> path;
  CFRef<CFStringRef> resourcePath;
  CFRef<CFStringRef> identifier;
  CFRef<CFDictionaryRef> info;
  enum class Load { kNotTried, kLoaded, kFailed } load = Load::kNotTried;
  std::string loadError;
  std::vector<std::string> localizations;
  std::string developmentLocalization;
  // By path; null: missing or unreadable.
  std::map<std::string, CFRef<CFDictionaryRef>, std::less<>> tables;

  // The folders localized resources are looked for in, in order.
  std::vector<std::string> searchFolders(const NSBundle& bundle) const;
  CFDictionaryRef table(const std::string& path);
};

// With "pt_BR" preferred and "en" for development, both present, the order is pt_BR.lproj,
// en.lproj, then the resources folder itself. If both are the same localization, its folder is
// listed once.
std::vector<std::string> NSBundle::State::searchFolders(const NSBundle& bundle) const {
  std::string resources = CFStringToStdString(resourcePath.get());
  std::vector<std::string> folders;
  std::vector<std::string> chosen = bundle.preferredLocalizations();
  if (std::find(localizations.begin(), localizations.end(), developmentLocalization) != localizations.end()) {
    chosen.push_back(developmentLocalization);
  }
  for (const std::string& localization : chosen) {
    std::string folder = resources + "/" + localization + std::string(kLocalizationSuffix);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  // The unlocalized folder comes last, so a localized file hides a plain one of the same name.
  folders.push_back(resources);
  return folders;
}

// The pointer is borrowed from the cache, whose entries are not removed while the bundle lives, so
// strings handed out by localizedStringForKey stay valid. A file changed on disk is not read
// again.
CFDictionaryRef NSBundle::State::table(const std::string& path) {
  auto found = tables.find(path);
  if (found == tables.end()) {
    CFRef<CFTypeRef> contents = CFRef<CFTypeRef>::adopt(CFPropertyListCreateFromFile(path.c_str(), false));
    CFRef<CFDictionaryRef> dictionary;
    // A file that parses to something other than a dictionary is remembered as null and not parsed
    // again.
    if (CFGetTypeID(contents.get()) == CFDictionaryGetTypeID()) {
      dictionary = CFRef<CFDictionaryRef>::retain(static_cast<CFDictionaryRef>(contents.get()));
    }
    found = tables.emplace(path, std::move(dictionary)).first;
  }
  return found->second.get();
}

NSBundle::NSBundle(std::unique_ptr<State> state) : state_(std::move(state)) { setClass(BundleClass()); }

NSBundle::~NSBundle() = default;

// Null when the folder, its Info.plist or its identifier is unusable. Nothing is registered before
// the checks pass, so a path that failed can be tried again. The caller only borrows the result.
NSBundle* NSBundle::bundleWithPath(CFStringRef path) {
  std::optional<std::string> canonical = CanonicalPath(path);
  if (!canonical) {
    return nullptr;
  }
  Registry& registry = Bundles();
  // Held through the file reading as well, so two threads opening one folder cannot both create a
  // bundle: the second finds the first's entry.
  std::lock_guard lock(registry.mutex);
  if (auto found = registry.byPath.find(*canonical); found != registry.byPath.end()) {
    return found->second;
  }
  std::string infoPath = *canonical + "/" + kInfoPlist;
  CFRef<CFTypeRef> info = CFRef<CFTypeRef>::adopt(CFPropertyListCreateFromFile(infoPath.c_str(), false));
  if (CFGetTypeID(info.get()) != CFDictionaryGetTypeID()) {
    return nullptr;
  }
  auto infoDictionary = static_cast<CFDictionaryRef>(info.get());
  CFTypeRef identifier = CFDictionaryGetValue(infoDictionary, kIdentifierKey);
  if (CFGetTypeID(identifier) != CFStringGetTypeID() || CFStringGetLength(static_cast<CFStringRef>(identifier)) == 0) {
    return nullptr;
  }
  std::string identifierText = CFStringToStdString(static_cast<CFStringRef>(identifier));
  // The same folder was answered above, so a hit here is another folder claiming the identifier.
  // The first keeps it; going on would leave the new bundle in byPath only, as emplace does not
  // replace an entry.
  if (registry.byIdentifier.contains(identifierText)) {
    return nullptr;
  }
  auto state = std::make_unique<State>();
  state->path = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(*canonical));
  state->resourcePath = CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(*canonical + "/" + kResources));
  state->identifier = CFRef<CFStringRef>::retain(static_cast<CFStringRef>(identifier));
  state->info = CFRef<CFDictionaryRef>::retain(infoDictionary);
  state->localizations = ScanLocalizations(*canonical + "/" + kResources);
  state->developmentLocalization = DevelopmentLocalization(infoDictionary);
  auto* bundle = new NSBundle(std::move(state));
  registry.byPath.emplace(*canonical, bundle);
  registry.byIdentifier.emplace(identifierText, bundle);
  return bundle;
}

// Finds only bundles already opened through bundleWithPath; the disk is not searched.
NSBundle* NSBundle::bundleWithIdentifier(CFStringRef identifier) {
  if (identifier == nullptr) {
    return nullptr;
  }
  Registry& registry = Bundles();
  std::lock_guard lock(registry.mutex);
  auto found = registry.byIdentifier.find(CFStringToStdString(identifier));
  return found != registry.byIdentifier.end() ? found->second : nullptr;
}

CFStringRef NSBundle::bundleIdentifier() const { return state_->identifier.get(); }

CFStringRef NSBundle::bundlePath() const { return state_->path.get(); }

CFStringRef NSBundle::resourcePath() const { return state_->resourcePath.get(); }

CFDictionaryRef NSBundle::infoDictionary() const { return state_->info.get(); }

// Still false while the entry function runs, since load sets kLoaded only after it has returned 0.
Boolean NSBundle::isLoaded() const { return state_->load == State::Load::kLoaded; }

// A failure is final: later calls do not try the module again but return the stored reason. On
// success, error is left untouched.
Boolean NSBundle::load(std::string* error) {
  if (state_->load == State::Load::kNotTried) {
    std::optional<std::string> failure = LoadModule(this, state_->info.get());
    state_->load = failure ? State::Load::kFailed : State::Load::kLoaded;
    state_->loadError = failure.value_or("");
  }
  if (state_->load == State::Load::kFailed && error != nullptr) {
    *error = state_->loadError;
  }
  return isLoaded();
}

const NSClass* NSBundle::principalClass() {
  // Loading comes first because the class may be registered by the module's own code.
  if (!load()) {
    return nullptr;
  }
  CFTypeRef name = CFDictionaryGetValue(state_->info.get(), kPrincipalClassKey);
  return CFGetTypeID(name) == CFStringGetTypeID() ? NSClassFromString(static_cast<CFStringRef>(name)) : nullptr;
}

const std::vector<std::string>& NSBundle::localizations() const { return state_->localizations; }

const std::string& NSBundle::developmentLocalization() const { return state_->developmentLocalization; }

std::vector<std::string> NSBundle::preferredLocalizations() const {
  return preferredLocalizationsFromArray(state_->localizations, NSPreferredLanguages(),
                                         state_->developmentLocalization);
}

// Each preference is tried by full name and by language before the next one: {"en", "pt_BR"} with
// preferences {"pt-PT", "en"} gives "pt_BR", not "en". The result holds at most one name, and is
// empty when the development localization is not in the list either.
std::vector<std::string> NSBundle::preferredLocalizationsFromArray(const std::vector<std::string>& localizations,
                                                                   const std::vector<std::string>& preferences,
                                                                   std::string_view development) {
  for (const std::string& preference : preferences) {
    if (std::optional<std::string> match = MatchPreference(localizations, preference)) {
      return {*match};
    }
  }
  if (std::find(localizations.begin(), localizations.end(), development) != localizations.end()) {
    return {std::string(development)};
  }
  return {};
}

std::optional<std::string> NSBundle::pathForResource(std::string_view name, std::string_view type) const {
  // The name must be a bare file name, as a slash would point outside the folder being searched.
  if (name.empty() || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  std::string file = type.empty() ? std::string(name) : std::string(name) + "." + std::string(type);
  for (const std::string& folder : state_->searchFolders(*this)) {
    std::string path = folder + "/" + file;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      return path;
    }
  }
  return std::nullopt;
}

CFStringRef NSBundle::localizedStringForKey(CFStringRef key, CFStringRef value, CFStringRef table) {
  if (key == nullptr) {
    return CFStringGetLength(value) > 0 ? value : nullptr;
  }
  std::string file = (CFStringGetLength(table) > 0 ? CFStringToStdString(table) : kDefaultTable) + ".strings";
  for (const std::string& folder : state_->searchFolders(*this)) {
    // A table without the key does not end the search: a string left out of pt_BR.lproj can still
    // come from en.lproj.
    CFTypeRef entry = CFDictionaryGetValue(state_->table(folder + "/" + file), key);
    if (CFGetTypeID(entry) == CFStringGetTypeID()) {
      return static_cast<CFStringRef>(entry);
    }
  }
  return CFStringGetLength(value) > 0 ? value : key;
}
