// The print dialog extension protocols: their constants, and the key
// functions that keep their type information in this library.
#include "platform/PrintCore/PDEPlugIn.h"

const CFStringRef kPDEPrintDialogType = CFSTR("BDB091F4-E57F-11D3-B5CC-0050E4603277");
const CFStringRef kPDESummaryDisplayOrder = CFSTR("Summary Display Order");

PDEPanel::~PDEPanel() = default;
PDEPlugIn::~PDEPlugIn() = default;
