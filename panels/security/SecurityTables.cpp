/*
 * Defines the tables that tie the panel's PPD options and key field to their handling.
 */
#include "SecurityTables.h"

#include "SecurityEditRows.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

// The closing -1 is not counted in stRelatedWaitMode, whose count is 1.
const int32_t si32RelatedWaitMode[] = {kSecurityPrintModeLabelID, -1};
const RelatedControls stRelatedWaitMode = {.count = 1, .ids = si32RelatedWaitMode};

// The header declares three elements, so a new entry needs that bound raised too.
const SetupPPDKey SetupPPDKeyTableSecurity[] = {
    SetupPPDKeyEntry(kPPDKeywordPrintMode, kSecurityPrintModeID, &stRelatedWaitMode),
    SetupPPDKeyEntry(kPPDKeywordDuplicateJob, kSecurityDuplicateJobID),
    {},
};

const EditInfo myEditInfTable[] = {
    kSecurityKeyEditRow,
    {.ppdKey = nullptr, .type = EditTextTypeWideChar, .maxLength = 0, .isPassword = false, .isRequired = false},
};
