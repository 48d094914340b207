// The secure print plug-in's constant data: its PPD key table with the
// related label of the print mode pop-up, its edit text table, its
// strings-table keys and its own texts.
#pragma once

#include <cstdint>

#include "PanelAlert.h"
#include "pdecore/ControlData.h"

// Strings-table keys. The rows of the pop-up, its label and the check box
// are named by their PPD option keyword (kPPDKeywordPrintMode,
// kPPDKeywordDuplicateJob), which the dialog's option changes are compared
// with and which is also their strings-table key.
inline constexpr char kSecurityKeySecurePass[] = "SecurePass";
inline constexpr char kSecurityKeySecureTitle[] = "SecureTitle";
inline constexpr char kSecurityKeySecurePrint[] = "SecurePrint";

// Control IDs in the control data table.
inline constexpr int16_t kSecurityPrintModeID = 400;
inline constexpr int16_t kSecurityPrintModeLabelID = 450;
inline constexpr int16_t kSecurityDuplicateJobID = 500;

// The print mode whose key field is enabled: the fourth choice of
// "OVPrintMode" in the PPD's order.
inline constexpr CFIndex kSecurityKeyedModeIndex = 3;
// A key of this many UTF-16 units or fewer is incomplete.
inline constexpr CFIndex kSecurityShortKeyLength = 3;

extern const int32_t si32RelatedWaitMode[];
extern const RelatedControls stRelatedWaitMode;
// The PPD key table: its entries, then the terminating one.
extern const SetupPPDKey SetupPPDKeyTableSecurity[3];

// Shown when the key's message cannot be made from the strings table, so
// that the check still refuses the job in words, in the panel's language.
inline constexpr BuiltInText kSecurityBuiltInEmptyMessages[] = {
    {"en", "Secure print needs a key of exactly four digits."},
    {"ja", "セキュリティ印刷には、数字4桁の暗証番号が必要です。"},
};
