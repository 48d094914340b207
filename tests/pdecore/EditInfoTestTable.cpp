/*
 * Defines the edit text rows the core's tests run against: five keyed rows, matching
 * kTestEditInfoRows, then a closing row without a key.
 */
#include "EditInfoTestTable.h"

const EditInfo myEditInfTable[] = {
    {kOVSettingsKeyUserName, EditTextTypeAscii, 63, false, true},
    {kOVSettingsKeySectionName, EditTextTypeAscii, 32, false, false},
    {kOVSettingsKeySecureKey, EditTextTypeNumeric, 4, true, true},
    {kTestKeyWideText, EditTextTypeWideChar, 32, false, false},
    {kTestKeyAlphaNumeric, EditTextTypeAlphaNumeric, 8, false, false},
    {nullptr, EditTextTypeWideChar, 0, false, false},
};
