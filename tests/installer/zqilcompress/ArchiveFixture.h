// Helpers for the archive tests and benchmark: file dates and bytes on the real file system.
#pragma once

#include "platform/rtl/Types.h"
#include "tests/support/Content.h"
#include "tests/support/ScratchFolder.h"

#include <windows.h>

#include <cmath>
#include <fstream>
#include <string>

namespace fixture {

// Days from 1 January 1601, where file times count from, to 30 December 1899.
constexpr double FileTimeEpochDays = 109205;

inline TDateTime LocalFileTimeToDate(const FILETIME& local) {
    return double((Int64(local.dwHighDateTime) << 32) | local.dwLowDateTime) / 864e9 - FileTimeEpochDays;
}

// The file's last-write time as local date and time.
inline TDateTime LastWriteDate(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local))
        return -1;
    return LocalFileTimeToDate(local);
}

inline void SetLastWriteDate(const std::string& path, TDateTime date) {
    // To the millisecond, so that a whole second stays whole.
    const Int64 ticks = std::llround((date + FileTimeEpochDays) * 86400000.0) * 10000;
    FILETIME local{DWORD(ticks), DWORD(ticks >> 32)}, utc;
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LocalFileTimeToFileTime(&local, &utc);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace fixture
