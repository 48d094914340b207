// The page format: the document's paper and orientation.
#include "PrintCoreObjects.h"
#include "platform/PrintCore/PMPageFormat.h"

using qx::pm::As;
using qx::pm::PageFormat;
using qx::pm::Paper;

OSStatus PMCreatePageFormat(PMPageFormat* format) { return qx::pm::Make<PageFormat>(format); }

OSStatus PMCreatePageFormatWithPMPaper(PMPageFormat* format, PMPaper paper) {
  if (format == nullptr || As<Paper>(paper) == nullptr) {
    return kPMInvalidParameter;
  }
  auto made = CFRef<PMPageFormat>::adopt(new PageFormat());
  PMPageFormatSetPaper(made.get(), paper);
  *format = made.release();
  return noErr;
}

OSStatus PMPageFormatSetPaper(PMPageFormat format, PMPaper paper) {
  return qx::pm::Keep<Paper>(format, &PageFormat::paper, paper);
}

OSStatus PMGetPageFormatPaper(PMPageFormat format, PMPaper* paper) {
  return qx::pm::ReadPresent<PageFormat>(
      format, paper, [](const PageFormat& object) { return object.paper.get(); }, kPMInvalidPaper);
}

OSStatus PMSetOrientation(PMPageFormat format, PMOrientation orientation) {
  auto* object = As<PageFormat>(format);
  if (object == nullptr) {
    return kPMInvalidParameter;
  }
  if (orientation < kPMPortrait || orientation > kPMReverseLandscape) {
    return kPMValueOutOfRange;
  }
  object->orientation = orientation;
  return noErr;
}

OSStatus PMGetOrientation(PMPageFormat format, PMOrientation* orientation) {
  return qx::pm::Read<PageFormat>(format, orientation, &PageFormat::orientation);
}

OSStatus PMGetUnadjustedPaperRect(PMPageFormat format, PMRect* rect) {
  const auto* object = As<PageFormat>(format);
  if (object == nullptr || rect == nullptr) {
    return kPMInvalidParameter;
  }
  const auto* paper = As<Paper>(object->paper.get());
  if (paper == nullptr) {
    return kPMInvalidPaper;
  }
  const PMPaperMargins& margins = paper->margins();
  *rect = PMRect{-margins.top, -margins.left, paper->height() - margins.top, paper->width() - margins.left};
  return noErr;
}
