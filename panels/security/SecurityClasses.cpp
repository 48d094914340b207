/*
 * Registers the plug-in's classes through the shared template, described by kSecurityPanel.
 */
#include "SecurityClasses.h"

#include "PanelClasses.h"
#include "SecurityPDEPlugIn.h"
#include "SecurityTables.h"

bool RegisterSecurityClasses() { return RegisterPlugInClasses<SecurityPDEPlugIn, SecurityPDE>(kSecurityPanel); }
