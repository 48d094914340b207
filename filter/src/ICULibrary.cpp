/*
 * Binds four ICU functions at run time, so a missing library costs normalization, not the job.
 * LoadIcu reaches LoadIcuLibrary through Load, which turns a failure into a line on stderr and a
 * null table.
 */
#include "tarnfilter/ICULibrary.h"

#include <dlfcn.h>
#include <unicode/uvernum.h>

#include <cstdio>

namespace tarnfilter {
namespace {

// ICU renames every function after its version (u_strFromUTF8 is
// u_strFromUTF8_72 in ICU 72); its headers' macros give the real names.
#define QX_ICU_STRING_(x) #x
// The extra level lets the argument expand first; a direct # would give the name without its
// version suffix.
#define QX_ICU_STRING(x) QX_ICU_STRING_(x)

constexpr const char* kIcuLibrary = "libicuuc.so." QX_ICU_STRING(U_ICU_VERSION_MAJOR_NUM);

template <typename Function>
bool Take(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

const IcuFunctions* Load() {
  static IcuFunctions functions;
  std::string failure;
  if (LoadIcuLibrary(kIcuLibrary, &functions, &failure)) {
    return &functions;
  }
  failure.push_back('\n');
  std::fputs(failure.c_str(), stderr);
  return nullptr;
}

}  // namespace

bool LoadIcuLibrary(const char* library, IcuFunctions* functions, std::string* failure) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  // The chain stops at the first symbol not found and leaves later entries unset, so the table is
  // usable only on true.
  bool complete = handle != nullptr && Take(handle, QX_ICU_STRING(u_strFromUTF8), &functions->from_utf8) &&
                  Take(handle, QX_ICU_STRING(u_strToUTF8), &functions->to_utf8) &&
                  Take(handle, QX_ICU_STRING(unorm2_getNFCInstance), &functions->nfc_instance) &&
                  Take(handle, QX_ICU_STRING(unorm2_normalize), &functions->normalize);
  if (!complete) {
    const char* reason = dlerror();
    const std::string why = reason != nullptr ? std::string(" (") + reason + ")" : std::string();
    *failure = std::string("ERROR: unable to load ") + library + why +
               "; names and accounting texts are written as received, not in Normalization Form C";
  }
  return complete;
}

// The static is initialized once, even with concurrent callers; a failure is kept too, so it is
// neither retried nor reported again.
const IcuFunctions* LoadIcu() {
  // The library stays loaded for the rest of the process.
  static const IcuFunctions* const loaded = Load();
  return loaded;
}

}  // namespace tarnfilter
