#include "JobAccountTables.h"

#include "PlugInIdentity.h"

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

const PanelDescription kJobAccountPanel = {
    .nibName = "JobAccountPDE",
    .bundleIdentifier = kPlugInBundleIdentifier,
    .logPrefix = "[JobAccount]",
    .actionSelector = "JobAccountAction:",
    .ppdKeyTable = SetupPPDKeyTableJobAccount,
    .ppdKeyCount = SetupPPDKeyCount(SetupPPDKeyTableJobAccount),
    // Only has to be a fixed pair without -1: the keyed coders it selects do
    // not read it.
    .passwordFirst = 210,
    .passwordSecond = 7,
};
