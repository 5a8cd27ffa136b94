// A test's own folder under the user's temporary folder, removed with everything in it.
#pragma once

#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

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

// A fresh, empty folder "<temp>\<name>-<process>-<n>", made on construction and removed with
// its contents on destruction; std::runtime_error where it cannot be made.
class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& name = "scratch") {
        static int counter = 0;
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        FPath = temp + name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        RemoveTree(FPath);
        if (!CreateDirectoryA(FPath.c_str(), nullptr))
            throw std::runtime_error("cannot make the scratch folder " + FPath);
    }
    ~TScratchFolder() { RemoveTree(FPath); }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // The folder's path, without a closing backslash.
    const std::string& Path() const { return FPath; }
    // The path of a name in the folder.
    std::string operator/(const std::string& name) const { return FPath + "\\" + name; }
    // A subfolder, made where it is missing.
    std::string Folder(const std::string& name) const {
        CreateDirectoryA((FPath + "\\" + name).c_str(), nullptr);
        return FPath + "\\" + name;
    }

private:
    std::string FPath;
};
