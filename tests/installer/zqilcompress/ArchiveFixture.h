// Helpers for the archive tests and benchmark: scratch folders, file contents of known kinds,
// file dates, all on the real file system.
#pragma once

#include "platform/rtl/Types.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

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

// The names in a folder, sorted; folders end with a backslash.
inline std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            names.push_back(name + (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? "\\" : ""));
    } while (FindNextFileA(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

inline void RemoveTree(const std::string& dir) {
    for (const std::string& name : Entries(dir)) {
        const std::string path = dir + "\\" + name;
        if (name.back() == '\\')
            RemoveTree(path.substr(0, path.size() - 1));
        else {
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        }
    }
    RemoveDirectoryA(dir.c_str());
}

// A fresh folder under the user's temporary folder, removed with everything in it.
class TScratchFolder {
public:
    TScratchFolder() {
        static int counter = 0;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        FPath = std::string(temp) + "zqil-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        RemoveTree(FPath);
        CreateDirectoryA(FPath.c_str(), nullptr);
    }
    ~TScratchFolder() { RemoveTree(FPath); }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const std::string& Path() const { return FPath; }
    std::string operator/(const std::string& name) const { return FPath + "\\" + name; }
    std::string Folder(const std::string& name) const {
        CreateDirectoryA((FPath + "\\" + name).c_str(), nullptr);
        return FPath + "\\" + name;
    }

private:
    std::string FPath;
};

// Bytes that do not compress.
inline std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// Text of words and lines that compresses as documents and sources do.
inline std::string TextLike(size_t size, unsigned seed) {
    static const char* const words[] = {
        "update", "install", "folder", "version", "archive", "file", "setup", "the", "of", "and", "a", "to",
        "is", "registry", "value", "extract", "volume", "disk", "header", "stream", "Pondix", "number", "for",
        "with", "database", "table", "index", "record", "field", "query", "report", "begin", "end", "if",
        "then", "else", "procedure", "function", "integer", "string", "result", "=", ":=", ";", "(", ")"};
    std::mt19937 random(seed);
    std::geometric_distribution<int> rank(0.12);
    std::string text;
    text.reserve(size + 16);
    int column = 0;
    while (text.size() < size) {
        const char* word = words[std::min<size_t>(size_t(rank(random)), std::size(words) - 1)];
        text += word;
        column += int(std::char_traits<char>::length(word)) + 1;
        if (column > 60 + int(random() % 20)) {
            text += "\r\n";
            column = 0;
        } else {
            text += ' ';
        }
        if (random() % 97 == 0)
            text += std::to_string(random() % 100000);
    }
    text.resize(size);
    return text;
}

} // namespace fixture
