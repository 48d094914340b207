// The session record every core operation that touches the job takes first:
// it joins the print dialog's callback object, the panel's core context and
// the plug-in's bundle, and caches the print session once asked for. The
// print settings and the page format are asked anew at every use, so a
// caller always works on the objects the dialog holds at that moment.
//
// The record holds references only: the panel owns the callback object and
// the bundle, and the context is part of the panel.
#pragma once

#include "platform/PrintCore.h"

class NSBundle;
struct PDECoreContext;

struct PDECoreSession {
  PMPrintSession session = nullptr;     // null until OVGetPMPrintSession asks for it
  PDEPluginCallback* object = nullptr;  // the print dialog's callback object
  PDECoreContext* Context = nullptr;    // the panel's core context
  NSBundle* Bundle = nullptr;           // the plug-in's bundle
};

// The print session: asked from the callback object on first use, then the
// cached one. Null for a null record.
PMPrintSession OVGetPMPrintSession(PDECoreSession* session);

// The callback object's current print settings into *settings, status 0.
// -1, asking nothing, when the record or settings is null; -1 with *settings
// null when the dialog gives none.
OSStatus OVGetPrintSettings(PDECoreSession* session, PMPrintSettings* settings);

// The same for the current page format.
OSStatus OVGetPageFormat(PDECoreSession* session, PMPageFormat* format);

// The record's core context, or null.
PDECoreContext* OVPDECoreGetContextArgument(PDECoreSession* session);
