/*
 * Wraps the Windows file calls in std::string and bool results, and only an empty folder path
 * raises an error. The paths are edited as plain text, split at backslashes alone.
 * ForceDirectories builds on the rest: it trims the path, asks DirectoryExists and calls itself
 * for the parent.
 */
#include "platform/rtl/FileRoutines.h"

#include "platform/rtl/Exception.h"

#include <windows.h>

std::string IncludeTrailingBackslash(const std::string& path) {
    if (!path.empty() && path.back() == '\\')
        return path;
    return path + '\\';
}

namespace {

std::string ExcludeTrailingBackslash(const std::string& path) {
    if (!path.empty() && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

std::string ParentOf(const std::string& dir) {
    const size_t slash = dir.find_last_of('\\');
    return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

} // namespace

// Parents come first: for C:\a\b the recursion goes to C:\a, then C:, whose closing colon ends it.
bool ForceDirectories(const std::string& dir) {
    if (dir.empty())
        throw EInOutError("Unable to create directory", 0);
    const std::string path = ExcludeTrailingBackslash(dir);
    if (path.empty() || path.back() == ':' || DirectoryExists(path))
        return true;
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !ForceDirectories(parent))
        return false;
    // A failed create still counts as success when the folder exists by now, for example because
    // another process made it meanwhile.
    return CreateDirectoryA(path.c_str(), nullptr) != 0 || DirectoryExists(path);
}

std::string GetCurrentDir() {
    std::string dir(MAX_PATH, '\0');
    DWORD length = GetCurrentDirectoryA(DWORD(dir.size()), dir.data());
    // A length above the buffer size is the size needed, terminator included; on success it
    // excludes the terminator, and 0 means failure.
    if (length > dir.size()) {
        dir.resize(length);
        length = GetCurrentDirectoryA(DWORD(dir.size()), dir.data());
    }
    dir.resize(length < dir.size() ? length : 0);
    return dir;
}

bool FileExists(const std::string& fileName) {
    const DWORD attributes = GetFileAttributesA(fileName.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& dir) {
    const DWORD attributes = GetFileAttributesA(dir.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RemoveFile(const std::string& fileName) {
    return DeleteFileA(fileName.c_str()) != 0;
}

std::string SysErrorMessage(unsigned long errorCode) {
    char* buffer = nullptr;
    // ALLOCATE_BUFFER makes the system allocate the text, hence the pointer to a pointer and the
    // LocalFree; on failure buffer stays null and length is 0, giving "".
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
            FORMAT_MESSAGE_ARGUMENT_ARRAY,
        nullptr, errorCode, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text(buffer ? buffer : "", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}
