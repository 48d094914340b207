// The job accounting panel's rows of the edit text table: the user name and
// the department, both ASCII, the user name required. The panel's table is
// made of them (JobAccountTables.cpp), and so are the tables of the tests,
// benchmarks and fuzzers that link the core without the plug-in.
#pragma once

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

inline constexpr EditInfo kJobAccountUserNameEditRow = {.ppdKey = kOVSettingsKeyUserName,
                                                        .type = EditTextTypeAscii,
                                                        .maxLength = 63,
                                                        .isPassword = false,
                                                        .isRequired = true};
inline constexpr EditInfo kJobAccountSectionNameEditRow = {.ppdKey = kOVSettingsKeySectionName,
                                                           .type = EditTextTypeAscii,
                                                           .maxLength = 32,
                                                           .isPassword = false,
                                                           .isRequired = false};
