/*
 * Reads the process name and id once, at construction, so every message gets the same sender
 * without asking the system again.
 */
#include "platform/logging/CodeSiteManager.h"

#include "platform/rtl/FileNames.h"
#include "platform/rtl/ProgramPath.h"

#include <windows.h>

TCodeSiteManager::TCodeSiteManager(TCodeSiteTextProtection TextProtection)
    : FConnection(std::make_unique<TCodeSiteConnection>("Viewer")), FProcessName(ExtractFileName(ProgramPath())),
      FProcessId(GetCurrentProcessId()), FTextProtection(std::move(TextProtection)) {}
