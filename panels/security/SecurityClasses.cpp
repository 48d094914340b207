/*
 * Hands the plug-in and panel classes, the alert selector and the panel description to one
 * registration call and returns its result unchanged.
 */
#include "SecurityClasses.h"

#include "PanelClasses.h"
#include "PlugInIdentity.h"
#include "SecurityPDEPlugIn.h"
#include "SecurityTables.h"

bool RegisterSecurityClasses() {
  return RegisterPlugInClasses<SecurityPDEPlugIn, SecurityPDE>(
      {
          .suffix = kPlugInClassSuffix,
          .plugIn = kPlugInClassName,
          .panel = "SecurityPDE",
          .alert = "SecurityUtil",
          .emptyAlertSelector = "SecurityEmptyAlert:actionkey:itemkey:LoadTiming:",
      },
      kSecurityPanel);
}
