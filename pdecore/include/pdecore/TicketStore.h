// The model dictionary: where the panels keep PPD choices and their own
// print-settings keys while the dialog is open, inside the job's print
// settings under the model code "QX210" and then the printer's identifier.
// All levels are mutable dictionaries, made empty on first use and changed
// in place. When printing is accepted, ticketCopyToRoot copies the current
// printer's entries to the top level of the print settings, from where they
// reach the filter as job options.
//
// Every store into the print settings is unlocked. Dictionaries returned are
// borrowed from the print settings.
#pragma once

#include <cstdint>

#include "platform/CoreFoundation.h"
#include "platform/PrintCore.h"
#include "pdecore/CoreSession.h"
#include "pdecore/PPDUIOption.h"

// The identifier of the session's current printer, borrowed; null without
// one.
CFStringRef ticketGetPrintQueueName(PMPrintSession session);

// The model dictionary of the session's current printer under the model
// code, made when absent; null without a current printer or when the value
// under the model code is not a dictionary.
CFMutableDictionaryRef ticketGetModelDictionary(PMPrintSettings settings, PMPrintSession session);

// The model dictionary of the model and printer captured in the session's
// core context, made when absent. Null, with a message in the system log,
// when the context has no model code or the settings cannot be had
// ("PDECoreGetModelDictionary error1:%d") or there is no printer identifier
// or model root ("PDECoreGetModelDictionary error3").
CFMutableDictionaryRef PDECoreGetModelDictionary(PDECoreSession* session);

// Stores every entry of dictionary that has a string key at the top level of
// settings under the same key, in the dictionary's order, replacing what was
// there; values are copied as they are.
void ticketCFDictionaryMapToTicket(PMPrintSettings settings, CFDictionaryRef dictionary);

// Copies the current printer's model dictionary to the top level of
// settings; the model dictionary stays. Always 0.
int32_t ticketCopyToRoot(PMPrintSettings settings, PMPrintSession session);

// The string stored under key in the model dictionary into *value
// (borrowed): 0. -1, leaving *value as it was, when there is no such string;
// without a model dictionary also "PDECoreGetModelDictionary ERR" in the
// system log.
int32_t PDECustomGetJobTicketPPDDict(PDECoreSession* session, CFStringRef key, CFStringRef* value);

// Writes the choice at index of option: its key under the option's keyword
// in the model dictionary, and marked in the open PPD when it is not marked
// yet (PPDMarkChoiceASCII). Nothing for an index outside the choices or without a PPD. The
// option's curIndex stays.
void UpdateTicketWithPPDOption(PDECoreSession* session, _PPDUIOption* option, int32_t index);
