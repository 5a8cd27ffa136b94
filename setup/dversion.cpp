/*
 * Turns the version numbers in a file's resource into display text and records whether the build
 * is an alpha or a beta. Initialize does this once for the program itself and keeps the text.
 * Later calls for other files overwrite the two flags, so a caller has to read them right after
 * its own call.
 */
#include "setup/dversion.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/FileVersionInfo.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/ProgramPath.h"

#include <windows.h>

#include <vector>

std::string OwnVersionText;
bool VersionIsAlpha, VersionIsBeta;
bool VersionNumericMode;

namespace {

// The fixed file information of the file's version resource; false when there is none.
bool ReadFixedFileInfo(const std::string& fileName, VS_FIXEDFILEINFO& fixed) {
    const std::vector<char> block = FileVersionInfo::Fetch(fileName);
    return !block.empty() && FileVersionInfo::FixedInfo({block.data(), block.size()}, fixed);
}

} // namespace

std::string GetFileVersionText(const std::string& FileName, const std::string& Default) {
    // Cleared before the early return, so a file without a version does not keep the flags of the
    // file before it.
    VersionIsAlpha = false;
    VersionIsBeta = false;
    VS_FIXEDFILEINFO fixed{};
    if (!FileExists(FileName) || !ReadFixedFileInfo(FileName, fixed))
        return Default;
    // Each half packs two 16-bit numbers: 0x00020005 gives major 2 and minor 5, which the two-part
    // form shows as 2.05.
    const Integer major = HIWORD(fixed.dwFileVersionMS);
    const Integer minor = LOWORD(fixed.dwFileVersionMS);
    const Integer release = HIWORD(fixed.dwFileVersionLS);
    const Integer build = LOWORD(fixed.dwFileVersionLS);

    if (VersionNumericMode) {
        const std::string text = Format("%d.%d.%d.%d", {major, minor, release, build});
        // The flags as they stand, not masked with the flags mask.
        if (fixed.dwFileFlags & VS_FF_PRIVATEBUILD)
            return text + " Alpha";
        if (fixed.dwFileFlags & VS_FF_PRERELEASE)
            return text + " Beta";
        return text;
    }
    const std::string text = Format("%d.%.2d", {major, minor});
    switch (build) {
    case 0: return text;
    case 1: VersionIsBeta = true; return text + " Beta";
    case 2:
    case 3:
    case 4:
    case 5: VersionIsBeta = true; return text + Format(" Beta %d", {build});
    case 255: VersionIsAlpha = true; return text + " Alpha";
    // Builds 6 to 254 and those above 255 count as beta but get no suffix: 1.20 with build 7 reads
    // 1.20.
    default: VersionIsBeta = true; return text;
    }
}

std::string GetOwnVersionText() {
    return GetFileVersionText(ProgramPath(), "Undefined");
}

namespace dversion {

void Initialize() {
    VersionIsAlpha = false;
    VersionIsBeta = false;
    OwnVersionText = GetOwnVersionText();
    VersionNumericMode = false;
}

void Finalize() {
    OwnVersionText.clear();
}

} // namespace dversion
