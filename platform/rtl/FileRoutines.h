// File and folder routines of the run time.
#pragma once

#include <string>

// Adds one backslash unless the path already ends in one; "" gives "\".
std::string IncludeTrailingBackslash(const std::string& path);

// Makes the folder with every missing parent. False when a folder cannot be made;
// an empty path raises EInOutError "Unable to create directory".
bool ForceDirectories(const std::string& dir);

// The process's current folder; "" when Windows cannot give it.
std::string GetCurrentDir();

bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& dir);

// Deletes a file; false when it could not be deleted.
bool RemoveFile(const std::string& fileName);

// The system's text for an error code, without the trailing line break.
std::string SysErrorMessage(unsigned long errorCode);
