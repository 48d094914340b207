// What the panel tests share: one print dialog's objects for a destination
// (session, settings, page format, printer, the PPD opened and marked as the
// dialog does, the callback object), PPD fixtures, and the real filter run
// on the job options the settings give.
#pragma once

#include <cups/cups.h>
#include <cups/ppd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/AppKit/UserInput.h"
#include "platform/Foundation.h"
#include "platform/PrintCore.h"
#include "platform/PrintCore/PDEPlugIn.h"
#include "pdecore/Constants.h"

namespace paneltest {

inline constexpr char kPrinterID[] = "QX210_Test";

inline CFRef<CFStringRef> Str(const std::string& text) {
  return CFRef<CFStringRef>::adopt(CFStringCreateWithStdString(text));
}

inline std::string Text(CFTypeRef value) {
  return CFGetTypeID(value) == CFStringGetTypeID() ? CFStringToStdString(static_cast<CFStringRef>(value)) : "<none>";
}

inline std::string Hex(const std::string& text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

inline std::string BundlePath(const char* name) { return std::string(QX_PLUGIN_BUILD_DIR) + "/" + name + ".plugin"; }

// The shipped PPD, or a PPD text written to a file of its own.
class PPDFile {
 public:
  PPDFile() : path_(std::string(QX_SOURCE_DIR) + "/ppd/QX210.ppd") {}
  explicit PPDFile(const std::string& text) {
    char name[] = "/tmp/panels-ppd-XXXXXX";
    int fd = mkstemp(name);
    close(fd);
    path_ = name;
    temporary_ = true;
    std::ofstream(path_) << text;
  }
  ~PPDFile() {
    if (temporary_) std::filesystem::remove(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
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

// One print dialog's objects for the test printer. Without a PPD path the
// destination has none.
class Dialog {
 public:
  explicit Dialog(const std::string* ppdPath) {
    if (ppdPath != nullptr) {
      ppd_ = ppdOpenFile(ppdPath->c_str());
      EXPECT_NE(ppd_, nullptr) << *ppdPath;
      ppdMarkDefaults(ppd_);
    }
    PMPrintSession session = nullptr;
    PMCreateSession(&session);
    session_ = CFRef<PMPrintSession>::adopt(session);
    PMPrintSettings settings = nullptr;
    PMCreatePrintSettings(&settings);
    settings_ = CFRef<PMPrintSettings>::adopt(settings);
    PMPrinter printer = nullptr;
    PMPrinterCreate(CFSTR("QX210_Test"), CFSTR("QX210 Test"), &printer);
    printer_ = CFRef<PMPrinter>::adopt(printer);
    PMSessionSetCurrentPMPrinter(session, printer);
    if (ppd_ != nullptr) {
      PMSessionSetPPDReference(session, ppd_);
      PMPrinterAddPapersFromPPD(printer, ppd_);
    }
    PMPageFormat format = nullptr;
    PMCreatePageFormat(&format);
    format_ = CFRef<PMPageFormat>::adopt(format);
    callback_ = CFRef<PDEPluginCallback*>::adopt(new PDEPluginCallback(session, settings, format, ppd_));
  }
  ~Dialog() {
    callback_.reset();
    if (ppd_ != nullptr) ppdClose(ppd_);
  }

  PDEPluginCallback* callback() const { return callback_.get(); }
  PMPrintSettings settings() const { return settings_.get(); }
  PMPrinter printer() const { return printer_.get(); }
  ppd_file_t* ppd() const { return ppd_; }

  // The model dictionary of the test printer, or null.
  CFMutableDictionaryRef model() const {
    CFTypeRef root = nullptr;
    PMPrintSettingsGetValue(settings_.get(), CFSTR("QX210"), &root);
    if (CFGetTypeID(root) != CFDictionaryGetTypeID()) return nullptr;
    CFTypeRef printer = CFDictionaryGetValue(static_cast<CFDictionaryRef>(root), CFSTR("QX210_Test"));
    if (CFGetTypeID(printer) != CFDictionaryGetTypeID()) return nullptr;
    return CFDictionaryGetMutable(static_cast<CFDictionaryRef>(printer));
  }
  std::string stored(const char* key) const { return Text(CFDictionaryGetValue(model(), Str(key).get())); }
  void store(const char* key, const std::string& value) const {
    CFDictionarySetValue(model(), Str(key).get(), Str(value).get());
  }
  std::string top(const char* key) const {
    CFTypeRef value = nullptr;
    PMPrintSettingsGetValue(settings_.get(), Str(key).get(), &value);
    return Text(value);
  }

  // The real filter on a one-page job with the settings' job options.
  std::string runFilter(const std::string& ppdPath) const {
    int count = 0;
    cups_option_t* options = nullptr;
    PMPrintSettingsCopyJobOptions(settings_.get(), &count, &options);
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += std::string(i ? " " : "") + options[i].name + "='" + options[i].value + "'";
    }
    cupsFreeOptions(count, options);
    char job[] = "/tmp/panels-job-XXXXXX";
    int fd = mkstemp(job);
    close(fd);
    std::ofstream(job) << "%!PS-Adobe-3.0\nshowpage\n%%EOF\n";
    // The option values are hexadecimal digits and choice keywords of ours.
    std::string command =
        "PPD='" + ppdPath + "' '" + QX_TARNFILTER_PATH + "' 1 user title 1 \"" + text + "\" '" + job + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 4096> buffer;
      size_t n;
      while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
      int status = pclose(pipe);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    }
    std::filesystem::remove(job);
    return output;
  }

 private:
  ppd_file_t* ppd_ = nullptr;
  CFRef<PMPrintSession> session_;
  CFRef<PMPrintSettings> settings_;
  CFRef<PMPageFormat> format_;
  CFRef<PMPrinter> printer_;
  CFRef<PDEPluginCallback*> callback_;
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
