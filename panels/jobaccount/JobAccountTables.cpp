/*
 * Defines the tables that tie the panel's PPD option and text fields to their handling.
 */
#include "JobAccountTables.h"

#include "JobAccountEditRows.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const SetupPPDKey SetupPPDKeyTableJobAccount[] = {
    SetupPPDKeyEntry(kPPDKeywordJobAccount, kJobAccountCheckBoxID),
    {},
};

// The row with a null ppdKey ends the table, so new rows go before it.
const EditInfo myEditInfTable[] = {
    kJobAccountUserNameEditRow,
    kJobAccountSectionNameEditRow,
    {.ppdKey = nullptr, .type = EditTextTypeWideChar, .maxLength = 0, .isPassword = false, .isRequired = false},
};
