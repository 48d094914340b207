// Property lists: values to XML or binary data and back.
#pragma once

#include "platform/CoreFoundation/CFData.h"

using CFPropertyListRef = CFTypeRef;

enum CFPropertyListFormat : CFIndex {
  kCFPropertyListXMLFormat_v1_0 = 100,
  kCFPropertyListBinaryFormat_v1_0 = 200,
};

// Serializes dictionaries, arrays, strings, numbers, booleans and data (not
// URLs or objects); dictionary keys must be strings. Null when the value
// holds anything else, a string or key holding a NUL or a lone surrogate,
// or nests deeper than 256 levels.
CFDataRef CFPropertyListCreateData(CFPropertyListRef list, CFPropertyListFormat format);
// Reads an XML or binary property list. Dates become numbers of seconds
// since 2001-01-01, UIDs numbers. With mutableContainers every dictionary and
// array of the result is mutable. Null for anything that is not a whole,
// valid property list, and for one whose strings or keys, at any depth, hold
// a NUL: what is read can always be written again.
CFPropertyListRef CFPropertyListCreateWithData(CFDataRef data, Boolean mutableContainers);
CFPropertyListRef CFPropertyListCreateFromFile(const char* path, Boolean mutableContainers);
