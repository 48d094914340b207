// The papers of a printer from its PPD's page sizes, so that a paper's
// display name is the text of its PageSize choice.
#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPaper.h"
#include "platform/PrintCore/PMPrinter.h"

namespace {

constexpr char kPageSizeKeyword[] = "PageSize";

// A PPD size's margins: its imageable area is given as the printable
// rectangle's left, bottom, right and top edges from the bottom left corner.
PMPaperMargins MarginsOf(const ppd_size_t& size) {
  return PMPaperMargins{size.length - size.top, size.left, size.bottom, size.width - size.right};
}

// libcups converts every text of a PPD it opens to UTF-8, whatever the
// file's LanguageEncoding; a choice without text is named by its keyword.
CFRef<CFStringRef> DisplayName(const ppd_choice_t& choice) {
  auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(choice.text, kCFStringEncodingUTF8));
  if (text && CFStringGetLength(text.get()) > 0) {
    return text;
  }
  return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(choice.choice, kCFStringEncodingUTF8));
}

}  // namespace

OSStatus PMPrinterAddPapersFromPPD(PMPrinter printer, ppd_file_t* ppd) {
  if (qx::pm::As<qx::pm::Printer>(printer) == nullptr || ppd == nullptr) {
    return kPMInvalidParameter;
  }
  const ppd_option_t* option = ppdFindOption(ppd, kPageSizeKeyword);
  if (option == nullptr) {
    return noErr;
  }
  for (int i = 0; i < option->num_choices; ++i) {
    const ppd_choice_t& choice = option->choices[i];
    const ppd_size_t* size = ppdPageSize(ppd, choice.choice);
    auto paperID = CFRef<CFStringRef>::adopt(CFStringCreateWithCString(choice.choice, kCFStringEncodingUTF8));
    auto name = DisplayName(choice);
    if (size == nullptr || !paperID || !name) {
      continue;
    }
    const PMPaperMargins margins = MarginsOf(*size);
    PMPaper paper = nullptr;
    if (PMPaperCreateCustom(printer, paperID.get(), name.get(), size->width, size->length, &margins, &paper) == noErr) {
      PMRelease(paper);
    }
  }
  return noErr;
}
