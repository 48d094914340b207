#include "SecurityTables.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const int32_t si32RelatedWaitMode[] = {kSecurityPrintModeLabelID, -1};
const RelatedControls stRelatedWaitMode = {.count = 1, .ids = si32RelatedWaitMode};

const SetupPPDKey SetupPPDKeyTableSecurity[] = {
    SetupPPDKeyEntry(kPPDKeywordPrintMode, kSecurityPrintModeID, &stRelatedWaitMode),
    SetupPPDKeyEntry(kPPDKeywordDuplicateJob, kSecurityDuplicateJobID),
    {},
};

// The secure key: four digits, a secret, required.
const EditInfo myEditInfTable[] = {
    {.ppdKey = kOVSettingsKeySecureKey,
     .type = EditTextTypeNumeric,
     .maxLength = 4,
     .isPassword = true,
     .isRequired = true},
    {.ppdKey = nullptr, .type = EditTextTypeWideChar, .maxLength = 0, .isPassword = false, .isRequired = false},
};
