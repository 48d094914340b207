// The edit text table of a program that links the core without a plug-in,
// as a plug-in module would define it: the rows of both panels.
#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

const EditInfo myEditInfTable[] = {
    {kOVSettingsKeyUserName, EditTextTypeAscii, 63, false, true},
    {kOVSettingsKeySectionName, EditTextTypeAscii, 32, false, false},
    {kOVSettingsKeySecureKey, EditTextTypeNumeric, 4, true, true},
    {nullptr, EditTextTypeWideChar, 0, false, false},
};
