// The job accounting plug-in's constant data: its PPD key table, its edit
// text table, its strings-table keys and its own texts.
#pragma once

#include <cstdint>

#include "PanelAlert.h"
#include "pdecore/ControlData.h"

// Strings-table keys of the rows. The check box's row is named by its PPD
// option keyword (kPPDKeywordJobAccount), which the dialog's option changes
// are compared with and which is also its strings-table key.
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

// The PPD key table: its entries, then the terminating one.
extern const SetupPPDKey SetupPPDKeyTableJobAccount[2];

// Shown when the empty user name's message cannot be made from the strings
// table, so that the check still refuses the job in words, in the panel's
// language.
inline constexpr BuiltInText kJobAccountBuiltInEmptyMessages[] = {
    {"en", "Job accounting needs a user name, and none was entered."},
    {"ja", "部門管理にはユーザー名が必要ですが、入力されていません。"},
};
