#include "JobAccountTables.h"

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const SetupPPDKey SetupPPDKeyTableJobAccount[] = {
    {"OVJobAccount", kJobAccountCheckBoxID, nullptr},
    {"", 0, nullptr},
};

// The user name and the section name; both ASCII, the user name required.
const EditInfo myEditInfTable[] = {
    {kOVSettingsKeyUserName, EditTextTypeAscii, 63, false, true},
    {kOVSettingsKeySectionName, EditTextTypeAscii, 32, false, false},
    {nullptr, EditTextTypeWideChar, 0, false, false},
};

// The password pair only has to be a fixed pair without -1: the keyed
// coders it selects do not read it.
const PanelDescription kJobAccountPanel = {
    "JobAccountPDE",
    kJobAccountBundleIdentifier,
    "[JobAccount]",
    "JobAccountAction:",
    SetupPPDKeyTableJobAccount,
    1,
    210,
    7,
};
