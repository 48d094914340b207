// The job accounting plug-in's constant data: its class suffix, the panel's
// description for the skeleton, its PPD key table, and its strings-table
// keys.
#pragma once

#include <cstdint>

#include "PanelAlert.h"
#include "PanelSkeleton.h"
#include "pdecore/ControlData.h"

inline constexpr char kJobAccountClassSuffix[] = "_5E1F0C7A_93B2_4D16_8A40_27C9B3E6D815";
inline constexpr char kJobAccountBundleIdentifier[] = "jobaccount-panel";

// Strings-table keys of the rows.
inline constexpr char kJobAccountKeyCheckBox[] = "OVJobAccount";
inline constexpr char kJobAccountKeyUserName[] = "UserName";
inline constexpr char kJobAccountKeySectionName[] = "SectionName";

// The control ID of the check box in the control data table.
inline constexpr int16_t kJobAccountCheckBoxID = 500;

// The rows of the control table, in order.
enum JobAccountRow : int32_t {
  kJobAccountRowCheckBox,
  kJobAccountRowUserName,
  kJobAccountRowSectionName,
  kJobAccountRowUserNameLabel,
  kJobAccountRowSectionNameLabel,
  kJobAccountRowEnd,
};

extern const SetupPPDKey SetupPPDKeyTableJobAccount[];
extern const PanelDescription kJobAccountPanel;

// Shown when the empty user name's message cannot be made from the strings
// table, so that the check still refuses the job in words, in the panel's
// language.
inline constexpr BuiltInText kJobAccountBuiltInEmptyMessages[] = {
    {"en", "Job accounting needs a user name, and none was entered."},
    {"ja", "部門管理にはユーザー名が必要ですが、入力されていません。"},
};
