/*
 * Converts between TDateTime, calendar fields and packed 32-bit file dates. A TDateTime counts
 * days from 30 December 1899, with the time of day as its fraction. Calendar work goes through
 * whole day numbers counted from 1970, which DateDelta shifts to that base.
 */
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileTime.h"

#include <windows.h>

#include <cmath>

TDateTime Now() {
    SYSTEMTIME local;
    // The local time goes through FILETIME without a zone conversion, so the result stays local.
    GetLocalTime(&local);
    FILETIME ticks;
    SystemTimeToFileTime(&local, &ticks);
    return FileTimeToDateTime(ticks);
}

namespace {

constexpr Int64 MSecsPerDay = 86400000;

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar, and back.
constexpr Int64 DaysFromCivil(Int64 y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    y -= m <= 2;
    const Int64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // For 30 December 1899 this gives 275 + 29 = 304; the year is 299 of its 400-year era, doe is
    // 109511, and the result is 584388 + 109511 - 719468 = -25569.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + Int64(doe) - 719468;
}

void CivilFromDays(Int64 z, Int64& y, unsigned& m, unsigned& d) {
    z += 719468;
    const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March as 0, so 10 and 11 are January and February, and the year below
    // goes up by one for them.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = Int64(yoe) + era * 400 + (m <= 2);
}

// Day 0 of TDateTime, 30 December 1899, counted from 1 January 1970.
constexpr Int64 DateDelta = DaysFromCivil(1899, 12, 30);

// The x87 unit keeps more precision than a double holds; a stored value has exactly a double's,
// so that equal times compare equal wherever they were computed.
TDateTime Rounded(TDateTime value) {
    volatile TDateTime stored = value;
    return stored;
}

// 1 January 10000, the first day no date can hold.
constexpr TDateTime MaxDateTime = TDateTime(DaysFromCivil(10000, 1, 1) - DateDelta);

bool IsLeapYear(Word year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

} // namespace

TDateTime EncodeDate(Word year, Word month, Word day) {
    static const Word daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it serves as an index into the table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth[month - 1] + (month == 2 && IsLeapYear(year)))
        throw EConvertError("Invalid argument to date encode");
    return TDateTime(DaysFromCivil(year, month, day) - DateDelta);
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
    if (hour > 23 || min > 59 || sec > 59 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // Noon is 43200000 of 86400000 milliseconds, so 0.5.
    return Rounded(TDateTime(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay);
}

void DecodeDateTime(TDateTime dateTime, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec) {
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    if (!(dateTime >= 0 && dateTime < MaxDateTime))
        throw EConvertError("Invalid argument to date decode");
    Int64 days = Int64(dateTime);
    Int64 msecs = std::llround((dateTime - TDateTime(days)) * MSecsPerDay);
    // Rounding to the nearest millisecond can fill the day: a time less than half a millisecond
    // before midnight becomes 0:00 of the next day.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        ++days;
    }
    Int64 y;
    unsigned m, d;
    CivilFromDays(days + DateDelta, y, m, d);
    year = Word(y), month = Word(m), day = Word(d);
    hour = Word(msecs / 3600000), min = Word(msecs / 60000 % 60), sec = Word(msecs / 1000 % 60);
    msec = Word(msecs % 1000);
}

Integer DateTimeToFileDate(TDateTime dateTime) {
    if (!(dateTime >= 0 && dateTime < MaxDateTime))
        return 0;
    Word year, month, day, hour, min, sec, msec;
    DecodeDateTime(dateTime, year, month, day, hour, min, sec, msec);
    // The year has seven bits, counted from 1980, so 2107 is the last that fits.
    if (year < 1980 || year > 2107)
        return 0;
    // 2 January 2000 gives 20 * 512 + 1 * 32 + 2 = 10274. Seconds are stored halved, so an odd
    // second comes back one lower. From 2044 on the top bit is set and the result is negative.
    const unsigned date = unsigned(year - 1980) << 9 | month << 5 | day;
    const unsigned time = hour << 11 | min << 5 | sec / 2;
    return Integer(date << 16 | time);
}

TDateTime FileDateToDateTime(Integer fileDate) {
    const Word date = Word(Cardinal(fileDate) >> 16), time = Word(fileDate);
    // A file date of 0 has month 0 and raises EConvertError, so the 0 that DateTimeToFileDate
    // answers for an unfit date cannot be turned back.
    const TDateTime day = EncodeDate(Word((date >> 9) + 1980), (date >> 5) & 15, date & 31);
    return Rounded(day + EncodeTime(time >> 11, (time >> 5) & 63, (time & 31) * 2, 0));
}
