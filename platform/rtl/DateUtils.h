// Date and time of the local wall clock, and the DOS date-time format (FileTime.h has the
// system's file times).
#pragma once

#include "platform/rtl/Types.h"

// The local date and time now, to the millisecond.
TDateTime Now();

// The DOS date-time format: date in the high word, time in the low word, seconds in two-second
// steps, years 1980 to 2107.

// The DOS date-time of a local TDateTime, seconds rounded down to even; 0 outside 1980 to 2107.
Integer DateTimeToFileDate(TDateTime dateTime);

// The TDateTime of a DOS date-time; EConvertError for a field no date or time can hold.
TDateTime FileDateToDateTime(Integer fileDate);

// The date and time of day of a TDateTime from day 0 to the end of the year 9999, to the
// millisecond; EConvertError "Invalid argument to date decode" for any other value.
void DecodeDateTime(TDateTime dateTime, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);

// EConvertError "Invalid argument to date encode" / "Invalid argument to time encode".
TDateTime EncodeDate(Word year, Word month, Word day);
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
