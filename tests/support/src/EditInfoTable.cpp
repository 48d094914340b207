// The edit text table of a program that links the core without a plug-in,
// as a plug-in module would define it: the rows of both panels.
#include "JobAccountEditRows.h"
#include "SecurityEditRows.h"
#include "pdecore/EditText.h"

const EditInfo myEditInfTable[] = {
    kJobAccountUserNameEditRow,
    kJobAccountSectionNameEditRow,
    kSecurityKeyEditRow,
    {nullptr, EditTextTypeWideChar, 0, false, false},
};
