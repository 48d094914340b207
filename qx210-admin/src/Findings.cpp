/*
 * Turns the parsed configuration and the list of queues into findings, each with a subject, what
 * can be read and a remedy. FindExposures runs CheckQueue for each queue, which begins with
 * CheckPrivacy, and then CheckLogging once for the scheduler as a whole. They append to one
 * vector, so the order of the calls is the order of the report. ExposedValues decides what a
 * policy leaves readable, as it does for PrivacyOn, so both judge a policy alike.
 */
#include "Findings.h"

#include <strings.h>

#include <cstdlib>

#include "PrivateValues.h"

namespace qx210admin {
namespace {

constexpr char kScheduler[] = "scheduler";

std::string Joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) {
      text += ", ";
    }
    text += name;
  }
  return text;
}

void CheckPrivacy(const ConfFacts& conf, const QueueFacts& queue, std::vector<Finding>& findings) {
  const PolicyPrivacy* policy = conf.PolicyFor(queue.policy);
  // Used when the file has neither the queue's policy nor the default one. Its empty list and
  // unauthenticated reads lead to both findings below. It is a local of the whole function so that
  // the reference APPLIED stays valid.
  const PolicyPrivacy builtin;
  const PolicyPrivacy& applied = policy ? *policy : builtin;
  // Names the block that applies, which is the default policy's when the queue's own is not in the
  // file. The queue's policy name is used only when no block was found.
  const std::string block = "<Policy " + (policy ? policy->name : queue.policy) + ">";
  if (applied.access_all) {
    findings.push_back({queue.name, "every user reads the key and the credentials of its jobs: " + block +
                                        " says JobPrivateAccess all.",
                        "JobPrivateAccess default in " + block + ", then qx210-admin privacy on."});
    // Under JobPrivateAccess all, Hides is false for each name, so the list below would name them
    // all and suggest a remedy that has no effect until this one is carried out.
    return;
  }
  // Without a block the scheduler makes one with CUPS's defaults, which
  // hide none of ours.
  const std::vector<std::string_view> exposed = ExposedValues(applied);
  if (!exposed.empty()) {
    findings.push_back({queue.name, "other users read these job attributes of its jobs (the key, the credentials, the job's name "
                                    "and owner): " +
                                        Joined(exposed) + "; " + block + " does not keep them private.",
                        "qx210-admin privacy on."});
  }
  // Judged apart from the list of values: a private value is still readable by the job's owner, so
  // it matters whether the owner's name is proven or just stated.
  if (!applied.reads_authenticated) {
    findings.push_back({queue.name, "any user who gives a job's owner as his requesting-user-name reads that job's key "
                                    "and credentials: " + block +
                                        " does not authenticate Get-Job-Attributes and Get-Jobs.",
                        "in " + block + ", before its <Limit All>: <Limit Get-Job-Attributes Get-Jobs> AuthType "
                        "Default, Require valid-user, Order deny,allow </Limit> (local users authenticate by "
                        "themselves; remote clients then need a password, over an encrypted connection)."});
  }
}

void CheckQueue(const ConfFacts& conf, const QueueFacts& queue, std::vector<Finding>& findings) {
  CheckPrivacy(conf, queue, findings);
  if (queue.shared) {
    findings.push_back({queue.name,
                        "it is shared: other computers reach its jobs, and their keys cross the network with each "
                        "job.",
                        "clients with Encryption Required (or ipps:// queues); or lpadmin -p " + queue.name +
                            " -o printer-is-shared=false if it need not be shared."});
  }
  // No job policy covers this, as the key stands in the queue's PPD and not in a job.
  if (queue.default_key) {
    findings.push_back({queue.name,
                        "a secure print key is its default (OVSecureKey), which the scheduler serves to anyone in "
                        "/printers/" + queue.name + ".ppd: it is no secret.",
                        "lpadmin -p " + queue.name + " -o OVSecureKey=None."});
  }
}

bool IsDebugLevel(std::string_view level) {
  // "debug" and "debug2" both match, in upper or lower case. The size test keeps strncasecmp
  // inside a shorter view such as "warn".
  return level.size() >= 5 && strncasecmp(level.data(), "debug", 5) == 0;
}

void CheckLogging(const ConfFacts& conf, std::vector<Finding>& findings) {
  if (IsDebugLevel(conf.log_level)) {
    findings.push_back({kScheduler, "LogLevel " + conf.log_level + " writes every job's options, the key among them, "
                                    "into the error log.",
                        "LogLevel warn in cupsd.conf."});
  }
  // The same test as in PrivacyOn, so the line added there clears this finding: "0" converts to 0,
  // while the preset "200" does not and an empty value is reported too.
  if (conf.log_debug_history.empty() || std::strtol(conf.log_debug_history.c_str(), nullptr, 10) != 0) {
    findings.push_back({kScheduler, "LogDebugHistory " + conf.log_debug_history +
                                        " writes a failed job's options, the key among them, into the error log "
                                        "at any LogLevel.",
                        "qx210-admin privacy on (LogDebugHistory 0)."});
  }
  std::vector<std::string_view> logged;
  for (std::string_view value : QX210PrivateValues()) {
    // The braces are part of the search, so a name has to match whole and in its exact spelling:
    // "%{job-billing}" is found, "%{Job-Billing}" is not.
    if (conf.page_log_format.find("%{" + std::string{value} + "}") != std::string::npos) {
      logged.push_back(value);
    }
  }
  if (!logged.empty()) {
    findings.push_back({kScheduler, "PageLogFormat writes " + Joined(logged) + " of every job into page_log.",
                        "PageLogFormat without them in cupsd.conf (PageLogFormat with nothing after it writes no "
                        "page log)."});
  }
}

}  // namespace

std::vector<Finding> FindExposures(const ConfFacts& conf, const std::vector<QueueFacts>& queues) {
  std::vector<Finding> findings;
  for (const QueueFacts& queue : queues) {
    CheckQueue(conf, queue, findings);
  }
  // The log findings are about QX210 jobs, so without such a queue nothing is reported, even at
  // LogLevel debug.
  if (!queues.empty()) {
    CheckLogging(conf, findings);
  }
  return findings;
}

std::string FindingLine(const Finding& finding) {
  return finding.subject + ": " + finding.what + " Remedy: " + finding.remedy;
}

}  // namespace qx210admin
