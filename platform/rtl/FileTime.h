// File times: the system's FILETIME (100 ns ticks from 1 January 1601), TDateTime and the DOS
// date-time of DateUtils.h, and a file's last-write time in each. None of them changes the time
// zone: a local file time gives a local TDateTime.
#pragma once

#include "platform/rtl/Types.h"

struct _FILETIME;

TDateTime FileTimeToDateTime(const _FILETIME& time);

// To the millisecond, as the run time keeps times.
_FILETIME DateTimeToFileTime(TDateTime dateTime);

// The last-write time of an open file as a local TDateTime; false when it cannot be read.
bool FileGetDateTime(THandle handle, TDateTime& dateTime);

// The last-write time of an open file as a local DOS date-time; -1 when it cannot be read.
Integer FileGetDate(THandle handle);

// Sets the last-write time of an open file to a local DOS date-time; false when it cannot be set
// (0, the DOS date-time of a date outside 1980 to 2107, is no date).
bool FileSetDate(THandle handle, Integer fileDate);
