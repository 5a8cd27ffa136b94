#include "platform/logging/CodeSiteManager.h"

#include <windows.h>

namespace {

// The file name of the program, without its folder.
std::string ProgramName() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string name(path, length < MAX_PATH ? length : 0);
    return name.substr(name.find_last_of('\\') + 1);
}

} // namespace

TCodeSiteManager::TCodeSiteManager(TCodeSiteTextProtection TextProtection)
    : FConnection(std::make_unique<TCodeSiteConnection>("Viewer")), FProcessName(ProgramName()),
      FProcessId(GetCurrentProcessId()), FTextProtection(std::move(TextProtection)) {}
