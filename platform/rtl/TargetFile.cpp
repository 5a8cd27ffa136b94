#include "platform/rtl/TargetFile.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Win32Check.h"

#include <windows.h>

namespace {

EFCreateError CannotCreate(const std::string& fileName, Cardinal code) {
    return EFCreateError("Cannot create file \"" + fileName + "\". " + SysErrorMessage(code), code);
}

// Makes a new file in the folder under a name of its own, open for reading and writing and not
// shared, in one step with CREATE_NEW: GetTempFileName would make it only for it to be opened a
// second time. Answers the system's error code when no file could be made.
Cardinal CreateNewFile(const std::string& folder, std::string& path, TFileHandle& file) {
    static Cardinal counter = GetTickCount();
    for (Cardinal attempt = 0; attempt < 0x10000; ++attempt) {
        const std::string candidate = folder + Format("new%X.tmp", {++counter & 0xFFFF});
        file.Reset(CreateFileA(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            path = candidate;
            return 0;
        }
        const Cardinal code = LastSystemError();
        if (code != ERROR_FILE_EXISTS)
            return code;
    }
    return ERROR_FILE_EXISTS;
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
    TFileHandle file;
    if (const Cardinal code = CreateNewFile(ExtractFilePath(targetPath), FNewPath, file))
        throw CannotCreate(targetPath, code);
    FStream = std::make_unique<TFileStream>(FNewPath, std::move(file));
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
