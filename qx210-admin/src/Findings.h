// `qx210-admin check`: what another user can read today of the QX210
// queues' jobs, from the scheduler's configuration and its queues.
#pragma once

#include <string>
#include <vector>

#include "CupsdConf.h"

namespace qx210admin {

// A queue as the scheduler describes it to any client.
struct QueueFacts {
  std::string name;
  std::string policy;             // printer-op-policy
  bool shared = false;            // printer-is-shared
  bool default_key = false;  // the PPD it serves has a *DefaultOVSecureKey other than None
};

struct Finding {
  std::string subject;  // a queue's name, or "scheduler"
  std::string what;
  std::string remedy;
};

std::vector<Finding> FindExposures(const ConfFacts& conf, const std::vector<QueueFacts>& queues);

// "SUBJECT: WHAT Remedy: REMEDY"
std::string FindingLine(const Finding& finding);

}  // namespace qx210admin
