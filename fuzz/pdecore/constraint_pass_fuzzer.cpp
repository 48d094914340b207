// A panel's constraint pass over PPDs with arbitrary UI constraints: each
// line of the input after the first byte becomes the text of one
// "*UIConstraints:" line of a fixed, valid PPD, which libcups parses from
// memory. The first byte chooses what the job holds before the pass: bit 0
// a stored print mode (bits 1-2 its index), bit 3 a ticked duplicate-job
// box. The panel is created, runs two refreshes and is destroyed; nothing
// may crash or leak.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/AppKit.h"
#include "platform/PrintCore.h"
#include "pdecore/ControlData.h"
#include "pdecore/CoreContext.h"
#include "pdecore/CoreSession.h"
#include "pdecore/UIConstraints.h"
#include "qxtest/CoreJob.h"
#include "qxtest/PPD.h"

namespace {

// The option and choice names that input lines can constrain. OVPrintMode lists Normal, Secure,
// Hold in the same order as the pop-up titles in RunPanel, so an index means the same choice in
// both.
constexpr std::string_view kSkeleton =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: UTF-8\n*PCFileName: \"QX210.PPD\"\n*Manufacturer: \"Orvanta\"\n*Product: \"(QX210)\"\n"
    "*ModelName: \"Orvanta QX210\"\n*ShortNickName: \"Orvanta QX210\"\n*NickName: \"Orvanta QX210\"\n"
    "*OpenUI *PageSize/Page Size: PickOne\n*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"\"\n*PageSize Legal/US Legal: \"\"\n*CloseUI: *PageSize\n"
    "*ImageableArea Letter/US Letter: \"0 0 612 792\"\n*ImageableArea Legal/US Legal: \"0 0 612 1008\"\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension Legal/US Legal: \"612 1008\"\n"
    "*OpenUI *OVPrintMode/Print Mode: PickOne\n*DefaultOVPrintMode: Normal\n"
    "*OVPrintMode Normal/Normal: \"\"\n*OVPrintMode Secure/Secure Print: \"\"\n*OVPrintMode Hold/Hold: \"\"\n"
    "*CloseUI: *OVPrintMode\n"
    "*OpenUI *OVDuplicateJob/Duplicate Job: Boolean\n*DefaultOVDuplicateJob: False\n"
    "*OVDuplicateJob False/Delete: \"\"\n*OVDuplicateJob True/Save: \"\"\n*CloseUI: *OVDuplicateJob\n"
    "*OpenUI *Collate/Collate: Boolean\n*DefaultCollate: False\n"
    "*Collate False/Off: \"\"\n*Collate True/On: \"\"\n*CloseUI: *Collate\n";

// Appends one constraint per input line after the skeleton. An empty line in the middle still
// gives a constraint with no text, while an empty end gives none: "a\n\nb" makes three, "a\n"
// makes one. CR and NUL are dropped, so neither can cut a constraint short.
std::string PPDText(std::string_view lines) {
  std::string text(kSkeleton);
  std::string line;
  for (const char c : lines) {
    if (c == '\n') {
      text += "*UIConstraints: " + line + "\n";
      line.clear();
    } else if (c != '\r' && c != '\0') {
      line += c;
    }
  }
  if (!line.empty()) text += "*UIConstraints: " + line + "\n";
  return text;
}

// The stream reads the caller's buffer in place, so text must stay alive and unchanged until
// ppdOpen is done. Null means that the stream could not be opened or libcups refused the PPD.
qxtest::PPDPointer OpenFromMemory(std::string& text) {
  FILE* file = fmemopen(text.data(), text.size(), "r");
  if (file == nullptr) return nullptr;
  qxtest::PPDPointer ppd(ppdOpen(file));
  std::fclose(file);
  return ppd;
}

// These IDs, and those in kKeyTable, must match the control IDs that RunPanel puts in defs.
const int32_t kLabelIDs[] = {450, -1};
const RelatedControls kRelated{1, kLabelIDs};
// The list-building call gets this table without a row count, but the update is passed 2, the rows
// before the empty one. A new row must change that number too.
const SetupPPDKey kKeyTable[] = {
    {"OVPrintMode", 400, &kRelated},
    {"OVDuplicateJob", 500, nullptr},
    {"", 0, nullptr},
};

// Plays a panel's life in order: initialise the record, build the controls, store the chosen
// setup, run the passes, then tear down.
void RunPanel(ppd_file_t* ppd, uint8_t setup) {
  qxtest::CoreJob job(ppd, "QX210_Fuzz");
  PDECoreSession& record = job.record;
  PDECoreOnInitialize(&record);

  const auto popUp = CFRef<NSPopUpButton*>::adopt(new NSPopUpButton());
  const auto label = CFRef<NSTextField*>::adopt(new NSTextField());
  const auto checkBox = CFRef<NSButton*>::adopt(new NSButton());
  // The table is given bare pointers; the references above own the controls and outlive
  // CTblRelease at the end.
  const PDEControlDataDef defs[] = {
      {400, popUp.get(), kPDEControlKindPopUp, CFSTR("OVPrintMode")},
      {450, label.get(), kPDEControlKindStaticText, CFSTR("OVPrintMode")},
      {500, checkBox.get(), kPDEControlKindCheckBox, CFSTR("OVDuplicateJob")},
  };
  PDEControlDataTbl* table = nullptr;
  CTblCreate(&table, defs, 3, ppd);
  for (const char* mode : {"Normal", "Secure", "Hold"}) popUp->addItemWithTitle(CFStringMakeConstant(mode));
  if (setup & 1) {
    // Setup 5 (binary 101) gives index 2, Hold. Two bits reach 3, one past the last of the three
    // items.
    popUp->selectItemAtIndex((setup >> 1) & 3);
    UpdateTicketWithPDEControl(PDEControlDataGetByID(table, 400), &record);
  }
  if (setup & 8) {
    checkBox->setState(1);
    UpdateTicketWithPDEControl(PDEControlDataGetByID(table, 500), &record);
  }
  UIConstraintsPPDInitializeArgument(ppd, &job.context.CstList);
  int32_t count = 0;
  const ppd_const_t* constraints =
      CreateUIConstrainstPPDListForEveryUserPaneArgument(kKeyTable, &count, &job.context.CstList);
  // Both passes use the same list, so the second runs on whatever the first left in the controls
  // and the record. A null list skips the passes but not the cleanup below.
  for (int pass = 0; pass < 2 && constraints != nullptr; ++pass) {
    mEnableALL(table);
    UpdateUIConstraintsPPDArgument(constraints, count, kKeyTable, 2, table, &record);
  }
  // The list goes before the context entry it was made from, and constraints must not be used
  // after this.
  ReleaseUIConstrainstPPDListForEveryUserPaneArgument(&job.context.CstList);
  UIConstraintsPPDFinalize(&job.context.CstList);
  CTblRelease(&table);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One byte is enough: it is the setup, and the PPD is then the bare skeleton without
  // constraints.
  if (size < 1) return 0;
  std::string text = PPDText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const auto ppd = OpenFromMemory(text);
  if (!ppd) return 0;
  // Marks Letter, Normal and the two False choices, so the panel starts from a PPD with its
  // defaults selected.
  ppdMarkDefaults(ppd.get());
  RunPanel(ppd.get(), data[0]);
  return 0;
}
