// What the panel tests share: one print dialog's objects for a destination
// (session, settings, page format, printer, the PPD opened and marked as the
// dialog does, the callback object), PPD fixtures, and the real filter run
// on the job options the settings give.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/AppKit/UserInput.h"
#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "pdecore/Constants.h"
#include "qxtest/DialogJob.h"
#include "qxtest/Hex.h"
#include "qxtest/PPD.h"
#include "qxtest/RunProgram.h"
#include "qxtest/TempFile.h"

namespace paneltest {

inline constexpr char kPrinterID[] = "QX210_Test";

using qxtest::Str;

inline std::string Text(CFTypeRef value) {
  return CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToStdString(static_cast<CFStringRef>(value)) : "<none>";
}

using qxtest::Hex;

inline std::string BundlePath(const char* name) { return std::string(QX_PLUGIN_BUILD_DIR) + "/" + name + ".plugin"; }

// The shipped PPD, or a PPD text written to a file of its own.
class PPDFile {
 public:
  PPDFile() : path_(qxtest::ShippedPPDPath()) {}
  explicit PPDFile(const std::string& text)
      : temporary_(std::in_place, text, "panels-ppd"), path_(temporary_->path()) {}
  const std::string& path() const { return path_; }

 private:
  std::optional<qxtest::TempFile> temporary_;
  std::string path_;
};

// A small PPD of the options the panels show; extra lines follow them.
inline std::string MiniPPD(const std::string& extra = "", bool withPrintMode = true) {
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
      "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Orvanta\"\n*Product: \"(QX210)\"\n"
      "*ModelName: \"QX210\"\n*ShortNickName: \"QX210\"\n*NickName: \"QX210\"\n*PSVersion: \"(3010) 0\"\n"
      "*OpenUI *PageSize: PickOne\n*DefaultPageSize: A4\n*PageSize A4/A4: \"\"\n*CloseUI: *PageSize\n"
      "*DefaultPageRegion: A4\n*PageRegion A4/A4: \"\"\n*DefaultImageableArea: A4\n"
      "*ImageableArea A4/A4: \"12 12 583 830\"\n*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n"
      "*OpenUI *OVJobAccount/Job Accounting: Boolean\n*DefaultOVJobAccount: False\n"
      "*OVJobAccount False/Off: \"\"\n*OVJobAccount True/On: \"\"\n*CloseUI: *OVJobAccount\n"
      "*OpenUI *OVDuplicateJob/Keep Duplicates: Boolean\n*DefaultOVDuplicateJob: False\n"
      "*OVDuplicateJob False/Off: \"\"\n*OVDuplicateJob True/On: \"\"\n*CloseUI: *OVDuplicateJob\n"
      "*OpenUI *OVColour/Colour: Boolean\n*DefaultOVColour: False\n"
      "*OVColour False/Off: \"\"\n*OVColour True/On: \"\"\n*CloseUI: *OVColour\n";
  if (withPrintMode) {
    text += "*OpenUI *OVPrintMode/Print Mode: PickOne\n*DefaultOVPrintMode: Print\n*OVPrintMode Print/Print: \"\"\n"
            "*OVPrintMode Store/Store: \"\"\n*OVPrintMode Hold/Hold: \"\"\n*OVPrintMode Secure/Secure Print: \"\"\n"
            "*OVPrintMode Proof/Proof and Hold: \"\"\n*CloseUI: *OVPrintMode\n";
  }
  return text + extra;
}

// One print dialog's objects for the test printer: the PPD opened and
// marked as the dialog does, and the job on it. Without a PPD path the
// destination has none.
class Dialog {
 public:
  explicit Dialog(const std::string* ppdPath)
      : ppd_(OpenMarked(ppdPath)),
        job_(ppd_.get(), qxtest::JobPrinter{.id = kPrinterID, .name = "QX210 Test", .papersFromPPD = true}) {}

  PDEPluginCallback* callback() const { return job_.callback(); }
  PMPrintSettings settings() const { return job_.settings(); }
  PMPrinter printer() const { return job_.printer(); }
  ppd_file_t* ppd() const { return ppd_.get(); }

  // The model dictionary of the test printer, or null.
  CFMutableDictionaryRef model() const {
    CFTypeRef root = nullptr;
    PMPrintSettingsGetValue(settings(), CFSTR("QX210"), &root);
    if (CFGetTypeID(root) != CFDictionaryGetTypeID()) return nullptr;
    CFTypeRef printer = CFDictionaryGetValue(static_cast<CFDictionaryRef>(root), Str(kPrinterID).get());
    if (CFGetTypeID(printer) != CFDictionaryGetTypeID()) return nullptr;
    return CFDictionaryGetMutable(static_cast<CFDictionaryRef>(printer));
  }
  std::string stored(const char* key) const { return Text(CFDictionaryGetValue(model(), Str(key).get())); }
  void store(const char* key, const std::string& value) const {
    CFDictionarySetValue(model(), Str(key).get(), Str(value).get());
  }
  std::string top(const char* key) const { return Text(job_.topLevel(key)); }

  // The real filter on a one-page job with the settings' job options.
  std::string runFilter(const std::string& ppdPath) const {
    int count = 0;
    cups_option_t* options = nullptr;
    PMPrintSettingsCopyJobOptions(settings(), &count, &options);
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += std::string(i ? " " : "") + options[i].name + "='" + options[i].value + "'";
    }
    cupsFreeOptions(count, options);
    const qxtest::ProgramRun run = qxtest::RunFilterOnOnePage(QX_TARNFILTER_PATH, ppdPath, text);
    EXPECT_TRUE(run.succeeded()) << text;
    return run.output;
  }

 private:
  static qxtest::PPDPointer OpenMarked(const std::string* ppdPath) {
    if (ppdPath == nullptr) return nullptr;
    qxtest::PPDPointer ppd = qxtest::OpenMarkedPPD(*ppdPath);
    EXPECT_NE(ppd, nullptr) << *ppdPath;
    return ppd;
  }

  qxtest::PPDPointer ppd_;  // outlives the job, which refers to it
  qxtest::DialogJob job_;
};

// The panels a fresh plug-in object of the named class gives the dialog for
// type (kept in panels), or null.
inline CFArrayRef PanelsFor(const char* plugInClass, NSBundle* bundle, const Dialog& dialog, CFRef<CFArrayRef>& panels,
                            CFStringRef type = kPDEPrintDialogType) {
  CFRef<NSObject*> made = CFRef<NSObject*>::adopt(NSCreateInstance(NSClassFromString(plugInClass)));
  auto* plugIn = dynamic_cast<PDEPlugIn*>(made.get());
  EXPECT_TRUE(plugIn != nullptr && plugIn->initWithBundle(bundle));
  panels = plugIn != nullptr ? plugIn->PDEPanelsForType(type, dialog.callback()) : CFRef<CFArrayRef>();
  return panels.get();
}

// The one panel of class Panel the plug-in gives the print dialog.
template <class Panel>
Panel* OpenPanel(const char* plugInClass, NSBundle* bundle, const Dialog& dialog, CFRef<CFArrayRef>& panels) {
  CFArrayRef list = PanelsFor(plugInClass, bundle, dialog, panels);
  EXPECT_EQ(CFArrayGetCount(list), 1);
  auto* object = static_cast<const CFObject*>(CFArrayGetValueAtIndex(list, 0));
  return dynamic_cast<Panel*>(const_cast<CFObject*>(object));
}

// Replaces the field's text as a person does: select all, delete, type.
inline void Retype(NSTextField* field, const std::string& text) {
  ASSERT_TRUE(UserInput::beginEditing(field));
  UserInput::selectRange(CFRangeMake(0, CFStringGetLength(field->stringValue())));
  UserInput::deleteBackward();
  if (!text.empty()) UserInput::type(text);
  ASSERT_TRUE(UserInput::endEditing());
}

inline bool LogMentions(const std::string& text) {
  for (const std::string& line : NSLogCopyLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace paneltest
