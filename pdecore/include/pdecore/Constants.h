// Every PPD keyword, print-settings key, log message and trace title of the
// dialog extension core, in one place. They are the system's own texts and
// must stay byte for byte as they are: the filter, the PPD and the printing
// system read the same words.
//
// The constants are C strings; CFStringMakeConstant(k...) gives the
// interned platform string of one.
#pragma once

// The printer model code: first key of the model dictionary inside the print
// settings.
inline constexpr char kOVModelCode[] = "QX210";

// PPD keywords.
inline constexpr char kPPDKeywordPageSize[] = "PageSize";
inline constexpr char kPPDKeywordPageRegion[] = "PageRegion";
inline constexpr char kPPDKeywordInputSlot[] = "InputSlot";
inline constexpr char kPPDKeywordJobAccount[] = "OVJobAccount";
inline constexpr char kPPDKeywordPrintMode[] = "OVPrintMode";
inline constexpr char kPPDKeywordDuplicateJob[] = "OVDuplicateJob";

// LanguageEncoding values of a PPD, compared exactly.
inline constexpr char kPPDEncodingISOLatin1[] = "ISOLatin1";
inline constexpr char kPPDEncodingWindowsANSI[] = "WindowsANSI";
inline constexpr char kPPDEncodingJIS83RKSJ[] = "JIS83-RKSJ";
inline constexpr char kPPDEncodingUTF8[] = "UTF-8";
inline constexpr char kPPDEncodingUTF8Short[] = "UTF8";

// The panels' own print-settings keys.
inline constexpr char kOVSettingsKeyPrefix[] = "orvanta.printers.QX210.";
inline constexpr char kOVSettingsKeyUserName[] = "orvanta.printers.QX210.userName";
inline constexpr char kOVSettingsKeySectionName[] = "orvanta.printers.QX210.sectionName";
inline constexpr char kOVSettingsKeySecureKey[] = "orvanta.printers.QX210.secureKey";
inline constexpr char kOVSettingsKeyLoginName[] = "orvanta.printers.QX210.loginName";

// Messages written to the system log (NSLog formats).
inline constexpr char kMsgKeywordIsNull[] = "keyword:%s is NULL";
inline constexpr char kMsgModelDictionaryError1[] = "PDECoreGetModelDictionary error1:%d";
inline constexpr char kMsgModelDictionaryError3[] = "PDECoreGetModelDictionary error3";
inline constexpr char kMsgModelDictionaryReadError[] = "PDECoreGetModelDictionary ERR";

// Trace titles and lines (written only when tracing is on; see Debug.h).
inline constexpr char kTraceCoreOnInitialize[] = "PDECoreOnInitialize";
inline constexpr char kTracePrintQueueName[] = "thisPtr->printQueueName:%@";
