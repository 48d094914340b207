// The edit text table of the core's test executable: the rows of both
// plug-ins, plus one entry of each remaining input type under keys of the
// tests' own.
#pragma once

#include "pdecore/Constants.h"
#include "pdecore/EditText.h"

inline constexpr char kTestKeyWideText[] = "test.wideText";
inline constexpr char kTestKeyAlphaNumeric[] = "test.alphaNumeric";

// Rows in myEditInfTable before its closing row.
inline constexpr int kTestEditInfoRows = 5;
