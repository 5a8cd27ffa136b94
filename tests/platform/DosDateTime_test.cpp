/*
 * Exercises the conversions between TDateTime, which counts days from 30 December 1899 with the
 * time of day as the fraction, and three other forms: calendar fields, packed DOS date-times and
 * Windows file times. Expected DOS values come from a packer written out in the test, so the
 * conversions are not measured against themselves. The two tests on real files set a last write
 * time and read it back through the open handle, with local time on the DOS and TDateTime side.
 */
#include "platform/rtl/DateUtils.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileTime.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Packs the fields into 32 bits: years since 1980 from bit 25, month from bit 21, day from bit 16,
// hour from bit 11, minute from bit 5 and half the seconds in the lowest five. An odd second is
// lost: 31 gives 15, just as 30 does. The date part is shifted as Cardinal because years from 2044
// on (64 << 25) reach bit 31, so their packed values are negative as Integer.
Integer Dos(Word year, Word month, Word day, Word hour, Word min, Word sec) {
    return Integer(Cardinal(year - 1980) << 25 | Cardinal(month) << 21 | Cardinal(day) << 16 | hour << 11 |
                   min << 5 | sec / 2);
}

} // namespace

TEST(DosDateTime, EncodesKnownDays) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    // Fields out of range are refused, not carried over: 29 February 2001 does not become 1 March,
    // nor hour 24 the next day.
    EXPECT_THROW(EncodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2000, 13, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(MessageOf<EConvertError>([&] { EncodeTime(0, 60, 0, 0); }), "Invalid argument to time encode");
}

TEST(DosDateTime, DecodesToTheMillisecond) {
    struct Case {
        TDateTime dateTime;
        // Year, month, day, hour, minute, second and millisecond, in the order in which
        // DecodeDateTime fills its arguments.
        Word fields[7];
    };
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 0}},
        {EncodeDate(2000, 2, 29) + EncodeTime(23, 59, 59, 999), {2000, 2, 29, 23, 59, 59, 999}},
        {EncodeDate(2026, 12, 19) + EncodeTime(8, 5, 3, 42), {2026, 12, 19, 8, 5, 3, 42}},
        // Half a millisecond before midnight rounds into the next day.
        {EncodeDate(2020, 12, 31) + 0.99999999999, {2021, 1, 1, 0, 0, 0, 0}},
        {EncodeDate(9999, 12, 31) + EncodeTime(12, 0, 0, 0), {9999, 12, 31, 12, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Word f[7];
        DecodeDateTime(c.dateTime, f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(f[i], c.fields[i]) << "field " << i << " of " << c.dateTime;
    }
    Word f[7];
    // One value before day 0 and one past the end of year 9999: both raise instead of giving
    // fields.
    for (TDateTime outside : {-0.5, EncodeDate(9999, 12, 31) + 1.0})
        EXPECT_THROW(DecodeDateTime(outside, f[0], f[1], f[2], f[3], f[4], f[5], f[6]), EConvertError) << outside;
}

TEST(DosDateTime, ConvertsInTwoSecondStepsWithinItsYears) {
    struct Case {
        TDateTime dateTime;
        Integer dos;
    };
    // Seconds are cut to the even one below, so 31.999 gives 30 and 33 gives 32. Seven bits hold
    // the year, which limits it to 1980 through 2107; dates outside give 0 and raise nothing.
    const Case cases[] = {
        {EncodeDate(1980, 1, 1), Dos(1980, 1, 1, 0, 0, 0)},
        {EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0), Dos(2107, 12, 31, 23, 59, 58)},
        {EncodeDate(2020, 5, 6) + EncodeTime(10, 20, 31, 999), Dos(2020, 5, 6, 10, 20, 30)},
        {EncodeDate(2020, 5, 6) + EncodeTime(10, 20, 33, 0), Dos(2020, 5, 6, 10, 20, 32)},
        {EncodeDate(1979, 12, 31) + EncodeTime(23, 59, 59, 0), 0},
        {EncodeDate(2108, 1, 1), 0},
        {-1.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeToFileDate(c.dateTime), c.dos) << c.dateTime;

    EXPECT_EQ(FileDateToDateTime(Dos(2020, 5, 6, 10, 20, 30)), EncodeDate(2020, 5, 6) + EncodeTime(10, 20, 30, 0));
    // Year field 127 sets the top bit, so this Integer is negative and must still decode as 2107.
    // A negative value is therefore no error in itself; the -1 below has all bits set, which would
    // mean month 15.
    EXPECT_EQ(FileDateToDateTime(Dos(2107, 12, 31, 23, 59, 58)),
              EncodeDate(2107, 12, 31) + EncodeTime(23, 59, 58, 0));
    // Month 0, and the -1 of an unreadable file time, are no date.
    EXPECT_THROW(FileDateToDateTime(0), EConvertError);
    EXPECT_THROW(FileDateToDateTime(-1), EConvertError);
}

TEST(DosDateTime, ReadsTheLastWriteTimeOfAnOpenFileInLocalTime) {
    const TScratchFolder scratch("DosDateTime");
    const std::string path = scratch / "file";
    // The file disappears when its handle is closed, so CloseHandle has to come after the last
    // check on it.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The third field is the day of the week, which SystemTimeToFileTime ignores, so this is 14
    // July 2019, 08:09:11.500. The DOS form below keeps 08:09:10 of it, the TDateTime all of it.
    SYSTEMTIME local = {2019, 7, 0, 14, 8, 9, 11, 500};
    FILETIME localTime, utc;
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    // This call applies the daylight saving offset in force when the test runs, not the one of
    // July. The functions under test must convert back by the same rule, or the hour would be off
    // in part of the year.
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &utc));
    EXPECT_EQ(FileGetDate(file), Dos(2019, 7, 14, 8, 9, 10));
    TDateTime date = 0;
    ASSERT_TRUE(FileGetDateTime(file, date));
    EXPECT_EQ(date, EncodeDate(2019, 7, 14) + EncodeTime(8, 9, 11, 500));
    CloseHandle(file);
    EXPECT_EQ(FileGetDate(INVALID_HANDLE_VALUE), -1);
    EXPECT_FALSE(FileGetDateTime(INVALID_HANDLE_VALUE, date));
}

TEST(FileTime, SetsTheLastWriteTimeFromADosDateTimeInLocalTime) {
    const TScratchFolder scratch("FileTime");
    const HANDLE file = CreateFileA((scratch / "file").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The latest date-time the DOS form can hold, with an even second so that the round trip loses
    // nothing.
    ASSERT_TRUE(FileSetDate(file, Dos(2107, 12, 31, 23, 59, 58)));
    EXPECT_EQ(FileGetDate(file), Dos(2107, 12, 31, 23, 59, 58));
    // 0, the DOS date-time of a date outside its years, is no date: the file keeps its time.
    EXPECT_FALSE(FileSetDate(file, 0));
    EXPECT_EQ(FileGetDate(file), Dos(2107, 12, 31, 23, 59, 58));
    CloseHandle(file);
}

TEST(FileTime, ConvertsBetweenFileTimesAndDateTimesToTheMillisecond) {
    // Day 0 of TDateTime, 30 December 1899, lies 109205 days after the file times' start.
    const FILETIME epoch = DateTimeToFileTime(0);
    // A file time counts steps of 100 nanoseconds, 864000000000 to the day. The high half is
    // widened to 64 bits before the shift, because shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ((ULONGLONG(epoch.dwHighDateTime) << 32 | epoch.dwLowDateTime), 109205ULL * 864000000000ULL);
    EXPECT_EQ(FileTimeToDateTime(epoch), 0);

    const TDateTime date = EncodeDate(2020, 5, 6) + EncodeTime(10, 20, 30, 999);
    SYSTEMTIME system = {2020, 5, 0, 6, 10, 20, 30, 999};
    FILETIME expected;
    ASSERT_TRUE(SystemTimeToFileTime(&system, &expected));
    const FILETIME converted = DateTimeToFileTime(date);
    EXPECT_EQ(converted.dwLowDateTime, expected.dwLowDateTime);
    EXPECT_EQ(converted.dwHighDateTime, expected.dwHighDateTime);
    // The tolerance of 1e-9 days is about 0.09 milliseconds: it forgives floating point rounding
    // but not an error of one millisecond, which is about 1.2e-8 days.
    EXPECT_NEAR(FileTimeToDateTime(converted), date, 1e-9);
    // Before day 0 as well.
    EXPECT_NEAR(FileTimeToDateTime(DateTimeToFileTime(-2.25)), -2.25, 1e-9);
}
