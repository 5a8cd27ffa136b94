// The 64 KB filesystem that CMake's pdx_small_disk_case mounts around one test's own CTest entry
// and names in PDX_SMALL_DISK (as root only).
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

struct TSmallDisk {
    std::string Folder;  // the mounted folder as a Windows path; empty where there is none
    std::string Missing; // why there is none, for the test's skip
};

inline TSmallDisk SmallDisk() {
    const char* disk = std::getenv("PDX_SMALL_DISK");
    if (!disk)
        return {"", "no small filesystem configured for this run"};
    std::string folder = disk;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (GetFileAttributesA((folder + "\\.mounted").c_str()) == INVALID_FILE_ATTRIBUTES)
        return {"", "the small filesystem is not mounted (the test run needs root to mount it)"};
    return {folder, ""};
}
