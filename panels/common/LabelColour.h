// The colour of an entry's labels: white in the dark interface style and
// black otherwise while the entry is enabled, gray while it is disabled.
#pragma once

#include "platform/AppKit/NSColor.h"
#include "platform/AppKit/NSTextField.h"

const NSColor* LabelColour(bool enabled);
void SetLabelColour(NSTextField* label, bool enabled);
