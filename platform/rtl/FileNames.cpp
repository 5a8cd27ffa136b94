#include "platform/rtl/FileNames.h"

namespace {

// Length of the folder part: up to and including the last backslash or colon.
size_t FolderLength(const std::string& fileName) {
    const size_t delimiter = fileName.find_last_of("\\:");
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

} // namespace

std::string ExtractFilePath(const std::string& fileName) {
    return fileName.substr(0, FolderLength(fileName));
}

std::string ExtractFileName(const std::string& fileName) {
    return fileName.substr(FolderLength(fileName));
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || dot < FolderLength(fileName))
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

std::string ExtractFileDrive(const std::string& fileName) {
    if (fileName.size() >= 2 && fileName[1] == ':')
        return fileName.substr(0, 2);
    if (fileName.rfind("\\\\", 0) != 0)
        return {};
    // \\server\share: up to the backslash that ends the share's name.
    const size_t shareStart = fileName.find('\\', 2);
    if (shareStart == std::string::npos)
        return fileName;
    return fileName.substr(0, fileName.find('\\', shareStart + 1));
}
