// Shared by the printing-system tests: a small PPD, and a job set up the
// way the print dialog sets one up.
#pragma once

#include <string_view>

#include <gtest/gtest.h>

#include "platform/PrintCore.h"
#include "qxtest/PPD.h"
#include "qxtest/Strings.h"

namespace platformtest {

using PPDFile = qxtest::PPDPointer;
using qxtest::OpenPPD;
using qxtest::Str;

// A small PPD: two page sizes (one named in Latin-1 text), a custom size,
// and one option of our own.
inline constexpr std::string_view kPPD =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"QXTEST.PPD\"\n"
    "*Manufacturer: \"Test\"\n"
    "*Product: \"(QX210)\"\n"
    "*ModelName: \"QX210\"\n"
    "*ShortNickName: \"QX210\"\n"
    "*NickName: \"QX210\"\n"
    "*PSVersion: \"(3010.000) 0\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: A4\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageSize A4/A4 \xE9t\xE9: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n"
    "*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: A4\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageRegion A4/A4 \xE9t\xE9: \"<</PageSize[595 842]>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: A4\n"
    "*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*ImageableArea A4/A4 \xE9t\xE9: \"12 24 583 830\"\n"
    "*DefaultPaperDimension: A4\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*PaperDimension A4/A4 \xE9t\xE9: \"595 842\"\n"
    "*VariablePaperSize: True\n"
    "*CustomPageSize True: \"pop pop pop <</PageSize[5 -2 roll]>>setpagedevice\"\n"
    "*ParamCustomPageSize Width: 1 points 72 864\n"
    "*ParamCustomPageSize Height: 2 points 72 1296\n"
    "*ParamCustomPageSize WidthOffset: 3 points 0 0\n"
    "*ParamCustomPageSize HeightOffset: 4 points 0 0\n"
    "*ParamCustomPageSize Orientation: 5 int 0 0\n"
    "*MaxMediaWidth: \"864\"\n"
    "*MaxMediaHeight: \"1296\"\n"
    "*HWMargins: 0 0 0 0\n"
    "*OpenUI *OVJobAccount/Job Accounting: Boolean\n"
    "*OrderDependency: 20 AnySetup *OVJobAccount\n"
    "*DefaultOVJobAccount: False\n"
    "*OVJobAccount True/On: \"\"\n"
    "*OVJobAccount False/Off: \"\"\n"
    "*CloseUI: *OVJobAccount\n";

template <class T>
CFRef<T> Adopt(T object) {
  return CFRef<T>::adopt(object);
}

// The paper at index of a printer's paper list.
inline PMPaper PaperAt(CFArrayRef papers, CFIndex index) {
  return const_cast<PMPaper>(static_cast<const OpaquePMPaper*>(CFArrayGetValueAtIndex(papers, index)));
}

// A print job as the dialog holds it: a printer with two papers, a session
// whose current printer it is, print settings whose destination paper is
// A4, and a page format on Letter.
struct Job {
  static constexpr PMPaperMargins kLetterMargins{36, 18, 36, 18};
  static constexpr PMPaperMargins kA4Margins{12, 12, 12, 12};

  Job() {
    PMPrinter madePrinter = nullptr;
    EXPECT_EQ(PMPrinterCreate(CFSTR("qx210_office"), CFSTR("QX210 Office"), &madePrinter), noErr);
    printer = Adopt(madePrinter);
    letter = MakePaper("Letter", "US Letter", 612, 792, kLetterMargins);
    a4 = MakePaper("A4", "A4", 595, 842, kA4Margins);

    PMPrintSession madeSession = nullptr;
    EXPECT_EQ(PMCreateSession(&madeSession), noErr);
    session = Adopt(madeSession);
    EXPECT_EQ(PMSessionSetCurrentPMPrinter(session.get(), printer.get()), noErr);

    PMPrintSettings madeSettings = nullptr;
    EXPECT_EQ(PMCreatePrintSettings(&madeSettings), noErr);
    settings = Adopt(madeSettings);
    EXPECT_EQ(PMPrintSettingsSetDestinationPaper(settings.get(), a4.get()), noErr);

    PMPageFormat madeFormat = nullptr;
    EXPECT_EQ(PMCreatePageFormatWithPMPaper(&madeFormat, letter.get()), noErr);
    format = Adopt(madeFormat);
  }

  CFRef<PMPaper> MakePaper(std::string_view id, std::string_view name, double width, double height,
                           const PMPaperMargins& margins) {
    PMPaper paper = nullptr;
    EXPECT_EQ(PMPaperCreateCustom(printer.get(), Str(id).get(), Str(name).get(), width, height, &margins, &paper),
              noErr);
    return Adopt(paper);
  }

  CFRef<PMPrinter> printer;
  CFRef<PMPaper> letter;
  CFRef<PMPaper> a4;
  CFRef<PMPrintSession> session;
  CFRef<PMPrintSettings> settings;
  CFRef<PMPageFormat> format;
};

}  // namespace platformtest
