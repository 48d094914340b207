/*
 * Registers the job accounting plug-in, panel and alert classes under this plug-in's suffix,
 * together with the panel's description, and answers whether that succeeded.
 */
#include "JobAccountClasses.h"

#include "JobAccountPDEPlugIn.h"
#include "JobAccountTables.h"
#include "PanelClasses.h"
#include "PlugInIdentity.h"

bool RegisterJobAccountClasses() {
  return RegisterPlugInClasses<JobAccountPDEPlugIn, JobAccountPDE>(
      {
          .suffix = kPlugInClassSuffix,
          .plugIn = kPlugInClassName,
          .panel = "JobAccountPDE",
          .alert = "JobAccount",
          .emptyAlertSelector = "JobAccountEmptyAlert:actionkey:itemkey:LoadTiming:",
      },
      kJobAccountPanel);
}
