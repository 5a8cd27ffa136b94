/*
 * Converts between 100 ns ticks, days as a double and packed DOS words by shifting the epoch and
 * scaling. The handle functions convert between the UTC time stored with the file and local time.
 */
#include "platform/rtl/FileTime.h"

#include <windows.h>

#include <cmath>

namespace {

constexpr Int64 TicksPerDay = 864000000000LL;
constexpr Int64 TicksPerMSec = 10000;
// 30 December 1899, day 0 of TDateTime, counted in days from 1 January 1601.
constexpr Int64 DateTimeEpochDays = 109205;

Int64 TicksOf(const FILETIME& time) {
    return Int64((ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

bool LocalLastWriteTime(THandle handle, FILETIME& local) {
    FILETIME utc;
    return GetFileTime(handle, nullptr, nullptr, &utc) && FileTimeToLocalFileTime(&utc, &local);
}

} // namespace

TDateTime FileTimeToDateTime(const FILETIME& time) {
    return double(TicksOf(time) - DateTimeEpochDays * TicksPerDay) / double(TicksPerDay);
}

FILETIME DateTimeToFileTime(TDateTime dateTime) {
    // Rounding to whole milliseconds drops the double's noise: 1.5 gives 109206.5 days, or
    // 9435441600000 ms.
    const Int64 msecs = std::llround((dateTime + double(DateTimeEpochDays)) * 86400000.0);
    const Int64 ticks = msecs * TicksPerMSec;
    return FILETIME{DWORD(ticks), DWORD(ticks >> 32)};
}

bool FileGetDateTime(THandle handle, TDateTime& dateTime) {
    FILETIME local;
    if (!LocalLastWriteTime(handle, local))
        return false;
    dateTime = FileTimeToDateTime(local);
    return true;
}

Integer FileGetDate(THandle handle) {
    FILETIME local;
    WORD date, time;
    if (!LocalLastWriteTime(handle, local) || !FileTimeToDosDateTime(&local, &date, &time))
        return -1;
    // Dates from 2044 on set the top bit and come out negative, so callers must compare with -1,
    // not test for below zero.
    return Integer(Cardinal(date) << 16 | time);
}

bool FileSetDate(THandle handle, Integer fileDate) {
    FILETIME local, utc;
    // The chain stops at the first failure, before the file is touched; the null arguments leave
    // creation and access times unchanged.
    return DosDateTimeToFileTime(HIWORD(fileDate), LOWORD(fileDate), &local) && LocalFileTimeToFileTime(&local, &utc) &&
           SetFileTime(handle, nullptr, nullptr, &utc);
}
