// The dialog's change of destination paper, which every live panel hears of
// through the default notification center.
#include "PrintCoreObjects.h"
#include "platform/Foundation/NSNotification.h"
#include "platform/PrintCore/PMPrintSettings.h"

OSStatus PMPrintSettingsChangeDestinationPaper(PMPrintSettings settings, PMPaper paper) {
  PMPaper before = nullptr;
  const bool hadPaper = PMPrintSettingsGetDestinationPaper(settings, &before) == noErr;
  const bool changed = !hadPaper || !CFEqual(before, paper);
  const OSStatus status = PMPrintSettingsSetDestinationPaper(settings, paper);
  if (status == noErr && changed) {
    NSNotificationCenter::defaultCenter()->postNotificationName(kPMPrintDestinationPaperDidChangeNotification,
                                                                settings);
  }
  return status;
}
