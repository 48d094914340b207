// Nib loading: a property-list description of objects, their attributes,
// children, outlets and actions, instantiated through the class registry.
// The description is checked whole before anything is made, and the checked
// plan is kept while the file holds the same bytes: every panel of a plug-in
// loads the same nib, and parsing it dominates the panel's creation.
#include <stdio.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSLog.h"

namespace {

constexpr std::string_view kOwnerID = "File's Owner";

struct ObjectPlan {
  const NSClass* cls;
  std::string id;              // empty: not referred to
  CFDictionaryRef attributes;  // borrowed from the description; may be null
  int parent;                  // index into the plan, -1 for a top-level object
};

// An outlet (source, name, destination) or an action (source, selector,
// target).
struct Connection {
  std::string source;
  std::string name;
  std::string other;
};

struct Plan {
  std::vector<ObjectPlan> objects;
  std::vector<Connection> outlets;
  std::vector<Connection> actions;
};

// A nib file's bytes, the description parsed from them and its checked
// plan, which borrows from the description. Classes stay registered for the
// life of the process, so a plan that checked once stays good.
struct KeptNib {
  std::string bytes;
  CFRef<CFTypeRef> description;
  Plan plan;
};

CFTypeRef Value(CFTypeRef dictionary, const char* key) {
  if (CFGetTypeID(dictionary) != CFDictionaryGetTypeID()) {
    return nullptr;
  }
  CFRef<CFStringRef> name = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(key, kCFStringEncodingUTF8));
  return CFDictionaryGetValue(static_cast<CFDictionaryRef>(dictionary), name.get());
}

std::optional<std::string> Text(CFTypeRef dictionary, const char* key) {
  CFTypeRef value = Value(dictionary, key);
  if (CFGetTypeID(value) != CFStringGetTypeID()) {
    return std::nullopt;
  }
  return CFStringToStdString(static_cast<CFStringRef>(value));
}

// Checks a description's objects and appends them to the plan in the order
// they are made; the reason when one is malformed.
std::optional<std::string> AddObjects(CFTypeRef list, int parent, Plan& plan, std::set<std::string>& ids) {
  if (CFGetTypeID(list) != CFArrayGetTypeID()) {
    return "\"objects\" and \"children\" must be arrays";
  }
  for (CFTypeRef description : static_cast<CFArrayRef>(list)->values()) {
    std::optional<std::string> className = Text(description, "class");
    if (!className) {
      return "an object has no \"class\"";
    }
    const NSClass* cls = NSClassFromString(*className);
    if (cls == nullptr || !cls->create) {
      return "class " + *className + " is not registered or cannot be made";
    }
    std::string id = Text(description, "id").value_or("");
    if (Value(description, "id") != nullptr && id.empty()) {
      return "an object of class " + *className + " has an empty or non-text \"id\"";
    }
    if (id == kOwnerID || (!id.empty() && !ids.insert(id).second)) {
      return "id \"" + id + "\" is reserved or used twice";
    }
    CFTypeRef attributes = Value(description, "attributes");
    if (attributes != nullptr) {
      if (CFGetTypeID(attributes) != CFDictionaryGetTypeID()) {
        return "\"attributes\" of " + *className + " is not a dictionary";
      }
      for (const CFDictionary::Entry& entry : static_cast<CFDictionaryRef>(attributes)->entries()) {
        if (CFGetTypeID(entry.key) != CFStringGetTypeID()) {
          return "an attribute of " + *className + " has a non-text name";
        }
      }
    }
    plan.objects.push_back(ObjectPlan{cls, id, static_cast<CFDictionaryRef>(attributes), parent});
    CFTypeRef children = Value(description, "children");
    if (children != nullptr) {
      if (std::optional<std::string> error =
              AddObjects(children, static_cast<int>(plan.objects.size()) - 1, plan, ids)) {
        return error;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> AddConnections(CFTypeRef list, const char* what, const char* nameKey, const char* otherKey,
                                          const std::set<std::string>& ids, std::vector<Connection>& connections) {
  if (list == nullptr) {
    return std::nullopt;
  }
  if (CFGetTypeID(list) != CFArrayGetTypeID()) {
    return std::string("\"") + what + "\" must be an array";
  }
  auto known = [&](const std::string& id) { return id == kOwnerID || ids.contains(id); };
  for (CFTypeRef description : static_cast<CFArrayRef>(list)->values()) {
    std::optional<std::string> source = Text(description, "source");
    std::optional<std::string> name = Text(description, nameKey);
    std::optional<std::string> other = Text(description, otherKey);
    if (!source || !name || !other || name->empty()) {
      return std::string("an entry of \"") + what + "\" lacks \"source\", \"" + nameKey + "\" or \"" + otherKey + "\"";
    }
    if (!known(*source) || !known(*other)) {
      return std::string("an entry of \"") + what + "\" names an unknown id";
    }
    connections.push_back(Connection{*source, *name, *other});
  }
  return std::nullopt;
}

std::optional<std::string> MakePlan(CFTypeRef nib, Plan& plan) {
  if (CFGetTypeID(nib) != CFDictionaryGetTypeID()) {
    return "not a property-list dictionary";
  }
  std::set<std::string> ids;
  if (std::optional<std::string> error = AddObjects(Value(nib, "objects"), -1, plan, ids)) {
    return error;
  }
  if (std::optional<std::string> error =
          AddConnections(Value(nib, "outlets"), "outlets", "name", "destination", ids, plan.outlets)) {
    return error;
  }
  return AddConnections(Value(nib, "actions"), "actions", "selector", "target", ids, plan.actions);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), &fclose);
  if (!file) {
    return std::nullopt;
  }
  std::string bytes;
  char chunk[8192];
  for (size_t read; (read = fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    bytes.append(chunk, read);
  }
  return ferror(file.get()) ? std::nullopt : std::optional<std::string>(std::move(bytes));
}

// The kept plans by path; a bundle's resource paths are absolute.
std::map<std::string, KeptNib, std::less<>>& KeptNibs() {
  static auto* kept = new std::map<std::string, KeptNib, std::less<>>();
  return *kept;
}

// The checked plan of the nib at path, or null after logging why there is
// none.
const Plan* PlanFor(const std::string& nibName, const std::string& path) {
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    NSLog(CFSTR("loadNibNamed %s: cannot read %s"), nibName.c_str(), path.c_str());
    return nullptr;
  }
  auto& kept = KeptNibs();
  if (auto found = kept.find(path); found != kept.end() && found->second.bytes == *bytes) {
    return &found->second.plan;
  }
  kept.erase(path);
  CFRef<CFDataRef> data = CFRef<CFDataRef>::adopt(
      CFDataCreate(reinterpret_cast<const uint8_t*>(bytes->data()), static_cast<CFIndex>(bytes->size())));
  KeptNib nib{std::move(*bytes), CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(data.get(), false)), {}};
  if (!nib.description) {
    NSLog(CFSTR("loadNibNamed %s: cannot read %s"), nibName.c_str(), path.c_str());
    return nullptr;
  }
  if (std::optional<std::string> error = MakePlan(nib.description.get(), nib.plan)) {
    NSLog(CFSTR("loadNibNamed %s: %s"), nibName.c_str(), error->c_str());
    return nullptr;
  }
  return &kept.emplace(path, std::move(nib)).first->second.plan;
}

void LogRefusal(const std::string& nib, const std::string& what) {
  NSLog(CFSTR("loadNibNamed %s: %s was refused"), nib.c_str(), what.c_str());
}

// The objects of one load: the loader's own references, given up when the
// load ends, and the objects by their IDs, the owner among them.
struct Loaded {
  std::vector<CFRef<NSObject*>> made;
  std::map<std::string, NSObject*, std::less<>> byID;
};

// Makes the plan's objects in order, sets their attributes and adds each to
// its parent. False when a class makes no object; *refused when an object
// refuses an attribute or a child (logged, the load goes on).
bool MakeObjects(const std::string& nibName, const Plan& plan, Loaded& loaded, bool* refused) {
  for (const ObjectPlan& object : plan.objects) {
    CFRef<NSObject*> instance = CFRef<NSObject*>::adopt(NSCreateInstance(object.cls));
    if (!instance) {
      NSLog(CFSTR("loadNibNamed %s: %s made no object"), nibName.c_str(), object.cls->name.c_str());
      return false;
    }
    if (object.attributes != nullptr) {
      for (const CFDictionary::Entry& entry : object.attributes->entries()) {
        std::string key = CFStringToStdString(static_cast<CFStringRef>(entry.key));
        if (!instance->setNibAttribute(key, entry.value)) {
          LogRefusal(nibName, "attribute " + key + " of " + object.cls->name);
          *refused = true;
        }
      }
    }
    if (object.parent >= 0 && !loaded.made[static_cast<size_t>(object.parent)]->addNibChild(instance.get())) {
      LogRefusal(nibName,
                 "child " + object.cls->name + " of " + plan.objects[static_cast<size_t>(object.parent)].cls->name);
      *refused = true;
    }
    if (!object.id.empty()) {
      loaded.byID[object.id] = instance.get();
    }
    loaded.made.push_back(std::move(instance));
  }
  return true;
}

// Sets the plan's outlets, then its actions; *refused when an object
// refuses one (logged, the others are still set).
void ConnectObjects(const std::string& nibName, const Plan& plan, Loaded& loaded, bool* refused) {
  for (const Connection& outlet : plan.outlets) {
    NSObject* source = loaded.byID[outlet.source];
    if (source != nullptr && !source->setNibOutlet(outlet.name, loaded.byID[outlet.other])) {
      LogRefusal(nibName, "outlet " + outlet.name + " of " + outlet.source);
      *refused = true;
    }
  }
  for (const Connection& action : plan.actions) {
    NSObject* source = loaded.byID[action.source];
    if (source != nullptr && !source->setNibAction(action.name, loaded.byID[action.other])) {
      LogRefusal(nibName, "action " + action.name + " of " + action.source);
      *refused = true;
    }
  }
}

// Tells every made object, in order, that the nib is loaded and connected.
void WakeObjects(const Loaded& loaded) {
  for (const CFRef<NSObject*>& object : loaded.made) {
    object->awakeFromNib();
  }
}

}  // namespace

Boolean NSBundle::loadNibNamed(CFStringRef name, NSObject* owner) {
  if (CFStringGetLength(name) == 0) {
    return false;
  }
  std::string nibName = CFStringToStdString(name);
  std::string path =
      pathForResource(nibName, "nib").value_or(CFStringToStdString(resourcePath()) + "/" + nibName + ".nib");
  const Plan* plan = PlanFor(nibName, path);
  if (plan == nullptr) {
    return false;
  }
  Loaded loaded{{}, {{std::string(kOwnerID), owner}}};
  bool refused = false;
  if (!MakeObjects(nibName, *plan, loaded, &refused)) {
    return false;
  }
  ConnectObjects(nibName, *plan, loaded, &refused);
  WakeObjects(loaded);
  return !refused;
}
