#include "platform/rtl/TargetFile.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Win32Check.h"

#include <windows.h>

namespace {

EFCreateError CannotCreate(const std::string& fileName, Cardinal code) {
    return EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(code), code);
}

} // namespace

TTargetFile::TTargetFile(const std::string& targetPath) : FTargetPath(targetPath) {
    FExisting.Reset(CreateFileA(targetPath.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!FExisting) {
        const Cardinal code = LastSystemError();
        if (code != ERROR_FILE_NOT_FOUND)
            throw CannotCreate(targetPath, code);
    }
    std::string folder = ExtractFilePath(targetPath);
    if (folder.empty())
        folder = ".";
    char path[MAX_PATH];
    Win32Check(GetTempFileNameA(folder.c_str(), "new", 0, path),
               [&](Cardinal code) { return CannotCreate(targetPath, code); });
    FNewPath = path;
    try {
        FStream = std::make_unique<TFileStream>(FNewPath, fmCreate);
    } catch (const EFCreateError& e) {
        RemoveFile(FNewPath);
        throw CannotCreate(targetPath, e.ErrorCode);
    }
}

TTargetFile::~TTargetFile() {
    FStream.reset();
    FExisting.Reset();
    if (!FNewPath.empty())
        RemoveFile(FNewPath);
}

void TTargetFile::MoveIntoPlace() {
    FStream.reset();
    FExisting.Reset();
    Win32Check(MoveFileExA(FNewPath.c_str(), FTargetPath.c_str(), MOVEFILE_REPLACE_EXISTING),
               [this](Cardinal code) { return CannotCreate(FTargetPath, code); });
    FNewPath.clear();
}

void WriteWholeFile(const std::string& fileName, const std::function<void(TStream& file)>& write) {
    TTargetFile target(fileName);
    write(target.Stream());
    target.MoveIntoPlace();
}
