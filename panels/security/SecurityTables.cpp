#include "SecurityTables.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const int32_t si32RelatedWaitMode[] = {kSecurityPrintModeLabelID, -1};
const RelatedControls stRelatedWaitMode = {1, si32RelatedWaitMode};

const SetupPPDKey SetupPPDKeyTableSecurity[] = {
    {"OVPrintMode", kSecurityPrintModeID, &stRelatedWaitMode},
    {"OVDuplicateJob", kSecurityDuplicateJobID, nullptr},
    {"", 0, nullptr},
};

// The secure key: four digits, a secret, required.
const EditInfo myEditInfTable[] = {
    {kOVSettingsKeySecureKey, EditTextTypeNumeric, 4, true, true},
    {nullptr, EditTextTypeWideChar, 0, false, false},
};

// -1 and -1: the key is stored with the plain coder.
const PanelDescription kSecurityPanel = {
    "SecurityPDE", kSecurityBundleIdentifier, "[Security]", "SecurityAction:", SetupPPDKeyTableSecurity, 2, -1, -1,
};
