// Writes archives of the installer library's format: a header count and a volume flag, then
// each file's 176-byte header directly followed by its zlib stream. Spread over volumes, the
// same byte sequence is cut into volume files ".1", ".2", ... of a chosen size; the header
// chain must then lie wholly in volume 1, so only the last file's stream may run on.
#pragma once

#include "installer/cmp_TZqilCompress.h"

#include <string>
#include <vector>

struct TArchiveFile {
    std::string StoredPath;
    std::string Content;
    TDateTime FileDate = 0;
    std::string FileVersion;
    Integer FileID = 0;
    // The zlib stream to store as it is; empty: Content deflated at the layout's level.
    std::string Stream;
};

struct TArchiveLayout {
    // Bytes before the archive (its offset is their length) and after it; one volume only.
    std::string Prefix;
    std::string Suffix;
    // 0: a single file; otherwise the size of every volume but the last.
    Int64 VolumeSize = 0;
    int Level = 9;
};

// The zlib stream of Content at Level, as the archive stores it.
std::string ZlibStream(const std::string& content, int level);

// Writes the archive into FileName (a multi-volume archive into FileName with its extension
// replaced by each volume's number) and answers the headers as written. Raises
// EZqilCompress when the files do not fit the format.
std::vector<TFileHeaderRec> WriteArchive(const std::string& fileName, const std::vector<TArchiveFile>& files,
                                         const TArchiveLayout& layout);
