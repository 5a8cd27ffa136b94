// Helpers for the archive tests and benchmark: file dates and bytes on the real file system, and
// the files an archive is written from.
#pragma once

#include "platform/rtl/FileTime.h"
#include "platform/rtl/Types.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Content.h"
#include "tests/support/ScratchFolder.h"
#include "tools/zqilpack/ArchiveWriter.h"

#include <windows.h>

#include <string>

namespace fixture {

// The file's last-write time as local date and time.
inline TDateTime LastWriteDate(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME local;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local))
        return -1;
    return FileTimeToDateTime(local);
}

inline void SetLastWriteDate(const std::string& path, TDateTime date) {
    // To the millisecond, so that a whole second stays whole.
    const FILETIME local = DateTimeToFileTime(date);
    FILETIME utc;
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LocalFileTimeToFileTime(&local, &utc);
    SetFileTime(file, nullptr, nullptr, &utc);
    CloseHandle(file);
}



inline TArchiveFile Stored(const std::string& storedPath, std::string content, TDateTime date = 0, Integer id = 0) {
    TArchiveFile file;
    file.StoredPath = storedPath;
    file.Content = std::move(content);
    file.FileDate = date;
    file.FileID = id;
    return file;
}

} // namespace fixture
