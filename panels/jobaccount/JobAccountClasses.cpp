/*
 * Registers the plug-in's classes through the shared template, described by kJobAccountPanel.
 */
#include "JobAccountClasses.h"

#include "JobAccountPDEPlugIn.h"
#include "JobAccountTables.h"
#include "PanelClasses.h"

bool RegisterJobAccountClasses() { return RegisterPlugInClasses<JobAccountPDEPlugIn, JobAccountPDE>(kJobAccountPanel); }
