// The printing system's objects behind the opaque handles of
// PrintCore/PMObject.h, shared by the sources of the PrintCore headers.
#pragma once

#include <functional>
#include <utility>

#include "platform/PrintCore/PMObject.h"
#include "platform/PrintCore/PMPageFormat.h"
#include "platform/PrintCore/PMPaper.h"

namespace qx::pm {

// Type IDs of the printing system's objects, clear of the values' own.
enum TypeID : CFTypeID {
  kPrintSessionTypeID = 0x504D0001,
  kPrintSettingsTypeID,
  kPageFormatTypeID,
  kPrinterTypeID,
  kPaperTypeID,
};

// A size a paper can have: positive and finite, with margins that are not
// negative and leave a printable area on both axes.
bool IsValidPaper(double width, double height, const PMPaperMargins& margins);

class Paper final : public OpaquePMPaper {
 public:
  Paper(CFStringRef paperID, CFStringRef name, double width, double height, const PMPaperMargins& margins);

  static constexpr CFTypeID kType = kPaperTypeID;
  CFTypeID typeID() const override { return kType; }
  // Papers are equal when identifier, name, size and margins are.
  bool isEqual(const CFObject& other) const override;
  CFHashCode hash() const override;
  CFRef<CFStringRef> description() const override;

  CFStringRef paperID() const { return paperID_.get(); }
  CFStringRef name() const { return name_.get(); }
  double width() const { return width_; }
  double height() const { return height_; }
  const PMPaperMargins& margins() const { return margins_; }

 private:
  CFRef<CFStringRef> paperID_;
  CFRef<CFStringRef> name_;
  double width_;
  double height_;
  PMPaperMargins margins_;
};

class Printer final : public OpaquePMPrinter {
 public:
  Printer(CFStringRef printerID, CFStringRef name);

  static constexpr CFTypeID kType = kPrinterTypeID;
  CFTypeID typeID() const override { return kType; }
  CFRef<CFStringRef> description() const override;

  CFStringRef printerID() const { return printerID_.get(); }
  CFStringRef name() const { return name_.get(); }
  CFMutableArrayRef papers() const { return papers_.get(); }

 private:
  CFRef<CFStringRef> printerID_;
  CFRef<CFStringRef> name_;
  CFRef<CFMutableArrayRef> papers_;
};

class PrintSession final : public OpaquePMPrintSession {
 public:
  PrintSession();

  static constexpr CFTypeID kType = kPrintSessionTypeID;
  CFTypeID typeID() const override { return kType; }

  CFRef<PMPrinter> currentPrinter;
  CFRef<CFMutableDictionaryRef> data;
};

class PrintSettings final : public OpaquePMPrintSettings {
 public:
  PrintSettings(CFRef<CFMutableDictionaryRef> values, CFRef<CFMutableArrayRef> lockedKeys);

  static constexpr CFTypeID kType = kPrintSettingsTypeID;
  CFTypeID typeID() const override { return kType; }
  CFRef<CFStringRef> description() const override;

  CFRef<CFMutableDictionaryRef> values;
  // The keys stored locked.
  CFRef<CFMutableArrayRef> lockedKeys;
  CFRef<PMPaper> destinationPaper;
};

class PageFormat final : public OpaquePMPageFormat {
 public:
  static constexpr CFTypeID kType = kPageFormatTypeID;
  CFTypeID typeID() const override { return kType; }

  CFRef<PMPaper> paper;
  PMOrientation orientation = kPMPortrait;
};

// The handle as its object when it is one of type T, else null.
template <class T, class Handle>
T* As(Handle handle) {
  return handle != nullptr && handle->typeID() == T::kType ? static_cast<T*>(handle) : nullptr;
}

// The shapes the operations share.
//
// A new T for the out argument.
template <class T, class Handle, class... Args>
OSStatus Make(Handle* out, Args&&... arguments) {
  if (out == nullptr) {
    return kPMInvalidParameter;
  }
  *out = new T(std::forward<Args>(arguments)...);
  return noErr;
}

// A getter: *out = get(object) when handle is a T and out is given.
template <class T, class Handle, class Out, class Get>
OSStatus Read(Handle handle, Out* out, Get get) {
  const T* object = As<T>(handle);
  if (object == nullptr || out == nullptr) {
    return kPMInvalidParameter;
  }
  *out = std::invoke(get, *object);
  return noErr;
}

// A getter of something that may be unset: missing (and null) when it is.
template <class T, class Handle, class Out, class Get>
OSStatus ReadPresent(Handle handle, Out* out, Get get, OSStatus missing) {
  const OSStatus status = Read<T>(handle, out, get);
  return status == noErr && *out == nullptr ? missing : status;
}

// A setter keeping a reference to value, which must be a V.
template <class V, class T, class Handle, class Value>
OSStatus Keep(Handle handle, CFRef<Value> T::*member, Value value) {
  T* object = As<T>(handle);
  if (object == nullptr || As<V>(value) == nullptr) {
    return kPMInvalidParameter;
  }
  object->*member = CFRef<Value>::retain(value);
  return noErr;
}

}  // namespace qx::pm
