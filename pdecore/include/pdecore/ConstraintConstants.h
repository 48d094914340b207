// The trace titles and lines of the UI constraints engine (written only
// when tracing is on; see Debug.h), and its limits. The texts are the
// system's own and stay byte for byte as they are.
#pragma once

#include <cstdint>

// At most this many of the PPD's constraints are considered for a panel.
inline constexpr int32_t kUIConstraintsMaxConsidered = 8192;
// At most this many related controls are disabled with a control.
inline constexpr int32_t kUIConstraintsMaxRelated = 16;

// Trace titles.
inline constexpr char kTraceConstraintsInitialize[] = "UIConstraintsPPDInitializeArgument()";
inline constexpr char kTraceConstraintsCreateList[] = "CreateUIConstrainstPPDListForEveryUserPaneArgument()";
inline constexpr char kTraceConstraintsUpdate[] = "UpdateUIConstraintsPPDArgument()";
inline constexpr char kTraceConstraintsUpdateImplement[] = "UpdateUIConstraintsPPDImplementArgument()";
inline constexpr char kTraceConstraintsReleaseList[] = "ReleaseUIConstrainstPPDListForEveryUserPaneArgument()";
inline constexpr char kTraceConstraintsFinalize[] = "UIConstraintsPPDFinalize()";

// Trace lines.
inline constexpr char kTraceInvalidParameter[] = "Invalid Parameter";
inline constexpr char kTraceNumOfUIConstraints[] = "iNumOfUIConstraints = %d";
inline constexpr char kTraceLocalCounts[] = "iCstLocalCounts = %d";
inline constexpr char kTraceConstraintCount[] = "iCstCount =%d";
inline constexpr char kTraceConstraintHolds[] = "Constraints [%s]:[%s] vs [%s]:[%s]";
inline constexpr char kTraceNoChoice2[] = "No choice2 (CST ALL)";
inline constexpr char kTraceUndefinedControlType[] = "Undifined ControlType";
inline constexpr char kTraceControlIsNull[] = "control is NULL.";
inline constexpr char kTraceBaseControlEnabled[] = "Base control is enable.";
inline constexpr char kTraceNoRelatedControls[] = "no related controls.";
inline constexpr char kTraceRelatedCount[] = "related control table count=%d";
inline constexpr char kTraceRelatedID[] = "related control cid=%d";
