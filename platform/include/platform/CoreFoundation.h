// Values of the platform stand-in: reference-counted strings, numbers,
// booleans, URLs, data, arrays and dictionaries, and property-list
// conversion.
//
// Ownership: every function whose name contains Create or Copy returns a new
// reference (+1) that the caller gives back with CFRelease; every Get returns
// a borrowed pointer that stays valid while its owner holds it. CFRef<T>
// does the bookkeeping in C++ code.
//
// Null tolerance: every function accepts null handles and then does nothing
// and returns null, 0, false or an empty value.
//
// Mutability: only objects made by a ...CreateMutable... call can be changed;
// a mutator given an immutable object (through a const_cast) does nothing.
// CFStringGetMutable, CFArrayGetMutable and CFDictionaryGetMutable are the
// checked way from a read-only handle to a writable one.
#pragma once

#include "platform/CoreFoundation/CFArray.h"
#include "platform/CoreFoundation/CFBoolean.h"
#include "platform/CoreFoundation/CFData.h"
#include "platform/CoreFoundation/CFDictionary.h"
#include "platform/CoreFoundation/CFNumber.h"
#include "platform/CoreFoundation/CFObject.h"
#include "platform/CoreFoundation/CFPropertyList.h"
#include "platform/CoreFoundation/CFString.h"
#include "platform/CoreFoundation/CFURL.h"
