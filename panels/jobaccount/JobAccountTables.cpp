#include "JobAccountTables.h"

#include "JobAccountEditRows.h"
#include "PlugInIdentity.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const SetupPPDKey SetupPPDKeyTableJobAccount[] = {
    SetupPPDKeyEntry(kPPDKeywordJobAccount, kJobAccountCheckBoxID),
    {},
};

const EditInfo myEditInfTable[] = {
    kJobAccountUserNameEditRow,
    kJobAccountSectionNameEditRow,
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
