/*
 * Fills a temporary file in the target's folder and renames it over the target once the callback
 * has returned. Until then a guard object holds the temporary path, so an exception on the way
 * deletes that file.
 */
#include "platform/rtl/WholeFile.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileStream.h"
#include "platform/rtl/Win32Check.h"

#include <windows.h>

#include <memory>

namespace {

[[noreturn]] void CannotCreate(const std::string& fileName, Cardinal code) {
    throw EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(code), code);
}

// The new file, removed unless it has taken its place.
struct TNewFile {
    std::string Path;
    ~TNewFile() {
        if (!Path.empty())
            RemoveFile(Path);
    }
};

} // namespace

void WriteWholeFile(const std::string& fileName, const std::function<void(TStream& file)>& write) {
    std::string folder = ExtractFilePath(fileName);
    if (folder.empty())
        folder = ".";
    char path[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "new", 0, path))
        CannotCreate(fileName, LastSystemError());
    TNewFile newFile{path};
    {
        // The inner block closes the file before it is moved, or before the guard removes it.
        TFileStream file(newFile.Path, fmCreate);
        write(file);
    }
    if (!MoveFileExA(newFile.Path.c_str(), fileName.c_str(), MOVEFILE_REPLACE_EXISTING))
        CannotCreate(fileName, LastSystemError());
    // An empty path tells the guard's destructor to leave the moved file alone.
    newFile.Path.clear();
}
