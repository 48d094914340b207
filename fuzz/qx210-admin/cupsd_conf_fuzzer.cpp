// qx210-admin's edits of any cupsd.conf: `privacy on` only adds lines, so
// `privacy off` gives back the file without earlier additions byte for
// byte; `on` twice changes nothing more; after `on` the scheduler's
// LogDebugHistory is 0.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "CupsdConf.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string conf(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> policies{"default", "Office"};
  const std::string on = qx210admin::PrivacyOn(conf, policies);
  Require(qx210admin::PrivacyOff(on) == qx210admin::PrivacyOff(conf));
  Require(qx210admin::PrivacyOn(on, policies) == on);
  const qx210admin::ConfFacts facts = qx210admin::ReadFacts(on);
  Require(std::strtol(facts.log_debug_history.c_str(), nullptr, 10) == 0 && !facts.log_debug_history.empty());
  return 0;
}
