// The secure print panel's row of the edit text table: the key, four
// digits, a secret, required. The panel's table is made of it
// (SecurityTables.cpp), and so are the tables of the tests, benchmarks and
// fuzzers that link the core without the plug-in.
#pragma once

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

inline constexpr EditInfo kSecurityKeyEditRow = {.ppdKey = kOVSettingsKeySecureKey,
                                                 .type = EditTextTypeNumeric,
                                                 .maxLength = 4,
                                                 .isPassword = true,
                                                 .isRequired = true};
