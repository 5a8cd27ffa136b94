// File-name parts: a path's folder, name and extension, split at the last backslash or colon.
#pragma once

#include <string>

// The folder part with its trailing backslash or colon; "" for a bare name.
std::string ExtractFilePath(const std::string& fileName);

// The name part: the text after the last backslash or colon.
std::string ExtractFileName(const std::string& fileName);

// Replaces the extension (from the name part's last "."), or appends one when there is none.
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);

// The drive part: C: for C:\dir, \\server\share for a path on that share, "" for any other text.
std::string ExtractFileDrive(const std::string& fileName);
