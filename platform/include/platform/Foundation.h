// Foundation of the platform stand-in: bundles with their strings tables and
// nibs, user defaults, the user's names, the system log and the notification
// centre. All of it exists once per process (in libplatform), however many
// plug-ins are loaded.
#pragma once

#include "platform/Foundation/NSBundle.h"
#include "platform/Foundation/NSLog.h"
#include "platform/Foundation/NSNotification.h"
#include "platform/Foundation/NSPreferredLanguages.h"
#include "platform/Foundation/NSUserDefaults.h"
#include "platform/Foundation/NSUserName.h"
