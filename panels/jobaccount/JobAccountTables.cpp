#include "JobAccountTables.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const SetupPPDKey SetupPPDKeyTableJobAccount[] = {
    SetupPPDKeyEntry(kPPDKeywordJobAccount, kJobAccountCheckBoxID),
    {},
};

// The user name and the section name; both ASCII, the user name required.
const EditInfo myEditInfTable[] = {
    {.ppdKey = kOVSettingsKeyUserName,
     .type = EditTextTypeAscii,
     .maxLength = 63,
     .isPassword = false,
     .isRequired = true},
    {.ppdKey = kOVSettingsKeySectionName,
     .type = EditTextTypeAscii,
     .maxLength = 32,
     .isPassword = false,
     .isRequired = false},
    {.ppdKey = nullptr, .type = EditTextTypeWideChar, .maxLength = 0, .isPassword = false, .isRequired = false},
};
