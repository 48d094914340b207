// The printing system of the print dialog: print session, print settings,
// page format, printer and paper, the callback object that the dialog hands
// to its panels, and the calls the dialog host makes to set all of it up.
//
// Every operation returns an OSStatus: 0 (noErr) on success,
// kPMInvalidParameter (-50) when a required argument is null, otherwise one
// of the kPM... statuses of PrintCore/PMObject.h. Out arguments are written
// only on success unless a function says otherwise.
//
// Ownership follows the values' rule: Create and Copy results are new
// references the caller releases (PMRelease or CFRelease); Get results are
// borrowed from their owner. The handles are CFObjects, so CFRef works on
// them too.
//
// The print dialog extension protocols, which build on AppKit's views, are
// not part of this header: plug-ins and the host include
// "platform/PrintCore/PDEPlugIn.h" for them.
#pragma once

#include "platform/PrintCore/PDEPluginCallback.h"
#include "platform/PrintCore/PMDataRepresentation.h"
#include "platform/PrintCore/PMObject.h"
#include "platform/PrintCore/PMPageFormat.h"
#include "platform/PrintCore/PMPaper.h"
#include "platform/PrintCore/PMPrintSession.h"
#include "platform/PrintCore/PMPrintSettings.h"
#include "platform/PrintCore/PMPrinter.h"
