/*
 * Joins the plug-ins' own edit rows and two test rows into one table, closed by a row whose key is
 * null.
 */
#include "EditInfoTestTable.h"

#include "JobAccountEditRows.h"
#include "SecurityEditRows.h"

const EditInfo myEditInfTable[] = {
    kJobAccountUserNameEditRow,
    kJobAccountSectionNameEditRow,
    kSecurityKeyEditRow,
    {kTestKeyWideText, EditTextTypeWideChar, 32, false, false},
    {kTestKeyAlphaNumeric, EditTextTypeAlphaNumeric, 8, false, false},
    {nullptr, EditTextTypeWideChar, 0, false, false},
};
