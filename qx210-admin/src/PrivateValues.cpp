#include "PrivateValues.h"

#include <array>

namespace qx210admin {
namespace {

using namespace std::string_view_literals;

constexpr std::array kCupsDefaults{
    "job-name"sv,
    "job-originating-host-name"sv,
    "job-originating-user-name"sv,
    "phone"sv,
};

// The scheduler matches these names as they are written: the panels write
// "…QX210.secureKey", the filter's documentation and older dialogs
// "…QX210.SecureKey".
constexpr std::array kQX210Values{
    "OVSecureKey"sv,
    "OVUserName"sv,
    "OVSectionName"sv,
    "orvanta.printers.QX210.secureKey"sv,
    "orvanta.printers.QX210.SecureKey"sv,
    "orvanta.printers.QX210.userName"sv,
    "orvanta.printers.QX210.sectionName"sv,
    "orvanta.printers.QX210.loginName"sv,
    "job-account-id"sv,
    "job-accounting-user-id"sv,
    "job-billing"sv,
    "com.apple.print.JobInfo.PMJobName"sv,
    "com.apple.print.JobInfo.PMJobOwner"sv,
};

}  // namespace

std::span<const std::string_view> CupsDefaultPrivateValues() { return kCupsDefaults; }

std::span<const std::string_view> QX210PrivateValues() { return kQX210Values; }

}  // namespace qx210admin
