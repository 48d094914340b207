// The texts of the control layer: the values a check box stores and shows,
// and the messages written to the system log. They are the system's own and
// stay byte for byte as they are.
#pragma once

// The choices of a check box's PPD option, which are also its stored values.
inline constexpr char kCheckBoxValueOn[] = "True";
inline constexpr char kCheckBoxValueOff[] = "False";
// A check box's display form when its option has no translation for them.
inline constexpr char kCheckBoxDisplayOn[] = "On";
inline constexpr char kCheckBoxDisplayOff[] = "Off";

// Appended to a static text's title when its row asks for it.
inline constexpr char kStaticTextColon[] = ":";

// Messages written to the system log (NSLog formats).
inline constexpr char kMsgInitPopupError[] = "init Popup Error!";
inline constexpr char kMsgInitCheckBoxError[] = "init CheckBox Error!";
inline constexpr char kMsgInitStaticTextError[] = "init StaticText Error!";
inline constexpr char kMsgCheckBoxValueError[] = "[CheckBox] Error!";
inline constexpr char kMsgPopUpIndexNotFound[] = "[PopUp] index is Not Found";
inline constexpr char kMsgCheckBoxStateError[] = "Error!(%d)";
