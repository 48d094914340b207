#include "pdecore/Status.h"
#include "pdecore/TicketStore.h"

#include <memory>
#include <new>

#include "platform/Foundation.h"
#include "pdecore/Constants.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreUtilities.h"
#include "pdecore/PPDAccess.h"
#include "pdecore/PrintSettingsAccess.h"

namespace {

// The dictionary stored in a container under one key, ready to be written:
// an absent value is replaced by a new empty dictionary, an immutable
// dictionary by a mutable copy of itself (so that nothing the panels write
// into it is refused and lost), both stored through set and read back
// through get. Null for a value of another type or a container that refuses
// the store.
template <class Get, class Set>
CFMutableDictionaryRef WritableDictionary(Get get, Set set) {
  CFTypeRef value = get();
  if (value != nullptr && CFGetTypeID(value) != CFDictionaryGetTypeID()) return nullptr;
  const auto* stored = static_cast<CFDictionaryRef>(value);
  if (CFMutableDictionaryRef writable = CFDictionaryGetMutable(stored)) return writable;
  const auto fresh = CFRef<CFMutableDictionaryRef>::adopt(stored != nullptr ? CFDictionaryCreateMutableCopy(stored)
                                                                            : CFDictionaryCreateMutable());
  set(fresh.get());
  value = get();
  if (value == nullptr || CFGetTypeID(value) != CFDictionaryGetTypeID()) return nullptr;
  return CFDictionaryGetMutable(static_cast<CFDictionaryRef>(value));
}

// The dictionary under key at the top level of the print settings.
CFMutableDictionaryRef SettingsDictionary(PMPrintSettings settings, CFStringRef key) {
  return WritableDictionary(
      [&] {
        CFTypeRef value = nullptr;
        return OVPrintSettingsGetCFDictionary(settings, key, &value) == noErr ? value : nullptr;
      },
      [&](CFTypeRef value) { OVPrintSettingsSetItem(settings, key, value, false); });
}

// The dictionary under key in a model root.
CFMutableDictionaryRef EntryDictionary(CFMutableDictionaryRef root, CFStringRef key) {
  return WritableDictionary([&] { return CFDictionaryGetValue(root, key); },
                            [&](CFTypeRef value) { CFDictionarySetValue(root, key, value); });
}

}  // namespace

CFStringRef ticketGetPrintQueueName(PMPrintSession session) {
  PMPrinter printer = nullptr;
  if (PMSessionGetCurrentPrinter(session, &printer) != noErr || printer == nullptr) return nullptr;
  return PMPrinterGetID(printer);
}

CFMutableDictionaryRef ticketGetModelDictionary(PMPrintSettings settings, PMPrintSession session) {
  CFStringRef printer = ticketGetPrintQueueName(session);
  CFMutableDictionaryRef root = SettingsDictionary(settings, CFStringMakeConstant(kOVModelCode));
  if (printer == nullptr || root == nullptr) return nullptr;
  return EntryDictionary(root, printer);
}

CFMutableDictionaryRef PDECoreGetModelDictionary(PDECoreSession* session) {
  const PDECoreContext* context = OVPDECoreGetContextArgument(session);
  CFStringRef model = context != nullptr ? context->ppdProductName.get() : nullptr;
  CFStringRef printer = context != nullptr ? context->printQueueName.get() : nullptr;
  PMPrintSettings settings = nullptr;
  const OSStatus status = OVGetPrintSettings(session, &settings);

  CFMutableDictionaryRef root = nullptr;
  if (model == nullptr || status != noErr)
    NSLog(CFStringMakeConstant(kMsgModelDictionaryError1), static_cast<int>(status));
  else
    root = SettingsDictionary(settings, model);

  if (printer == nullptr || root == nullptr) {
    NSLog(CFStringMakeConstant(kMsgModelDictionaryError3));
    return nullptr;
  }
  return EntryDictionary(root, printer);
}

void ticketCFDictionaryMapToTicket(PMPrintSettings settings, CFDictionaryRef dictionary) {
  const CFIndex count = CFDictionaryGetCount(dictionary);
  if (count <= 0) return;
  // The entries are borrowed from dictionary; holding it keeps them alive
  // even when a store at the top level replaces what holds the dictionary.
  const auto keep = CFRef<CFDictionaryRef>::retain(dictionary);
  std::unique_ptr<CFTypeRef[]> keys(new (std::nothrow) CFTypeRef[count]);
  std::unique_ptr<CFTypeRef[]> values(new (std::nothrow) CFTypeRef[count]);
  if (!keys || !values) return;
  CFDictionaryGetKeysAndValues(dictionary, keys.get(), values.get());
  for (CFIndex i = 0; i < count; ++i) {
    if (CFGetTypeID(keys[i]) == CFStringGetTypeID())
      PMPrintSettingsSetValue(settings, static_cast<CFStringRef>(keys[i]), values[i], false);
  }
}

int32_t ticketCopyToRoot(PMPrintSettings settings, PMPrintSession session) {
  if (CFDictionaryRef model = ticketGetModelDictionary(settings, session))
    ticketCFDictionaryMapToTicket(settings, model);
  return 0;
}

int32_t PDECustomGetJobTicketPPDDict(PDECoreSession* session, CFStringRef key, CFStringRef* value) {
  CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
  if (model == nullptr) {
    NSLog(CFStringMakeConstant(kMsgModelDictionaryReadError));
    return kOVNotFound;
  }
  CFTypeRef found = CFDictionaryGetValueWithType(model, key, kOVValueTypeString);
  if (found == nullptr) return kOVNotFound;
  if (value != nullptr) *value = static_cast<CFStringRef>(found);
  return 0;
}

void UpdateTicketWithPPDOption(PDECoreSession* session, _PPDUIOption* option, int32_t index) {
  if (session == nullptr || option == nullptr) return;
  ppd_file_t* ppd = nullptr;
  GetPPDReference(session, &ppd);
  if (ppd == nullptr) return;
  if (index >= 0 && index < option->numChoices && option->choices) {
    CFStringRef choice = option->choices[index].key.get();
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(session);
    if (model != nullptr && choice != nullptr) CFDictionarySetValue(model, option->keyword.get(), choice);
    PPDMarkChoiceASCII(ppd, option->keyword.get(), choice);
  }
  FreePPDReference(ppd);
}
