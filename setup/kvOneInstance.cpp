#include "setup/kvOneInstance.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Application.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// The title reaches the name buffer with at most this many characters before its zero.
constexpr size_t NameLength = 256;

} // namespace

TkvOneInstance::TkvOneInstance(TComponent* owner) : TComponent(owner) {}

TkvOneInstance::~TkvOneInstance() {
    // A check that did not run to its end leaves the mutex for the system to close with the process.
    if (!FLoadDone)
        FMutex.Release();
}

std::string TkvOneInstance::GetVersionText() const {
    return Format("%d.%d", {(FVersionNumber >> 8) & 0xFF, FVersionNumber & 0xFF});
}

void TkvOneInstance::Loaded() {
    TComponent::Loaded();
    Check();
}

void TkvOneInstance::Check() {
    char name[NameLength + 1] = {};
    const std::string& title = Application->Title();
    std::memcpy(name, title.data(), std::min(title.size(), NameLength));
    FLoadDone = false;
    const HANDLE mutex = CreateMutexA(nullptr, FALSE, name);
    const bool exists = GetLastError() == ERROR_ALREADY_EXISTS;
    FMutex.Reset(mutex);
    if (exists || !FMutex) {
        if (OnInstanceExists)
            OnInstanceExists(this);
        if (FSwitchToPrevious) {
            // The first window of that caption is this copy's own application window, made
            // moments ago: blanking it lets the second search find the running copy's.
            if (HWND own = FindWindowA(nullptr, name))
                SetWindowTextA(own, "");
            if (HWND previous = FindWindowA(nullptr, name)) {
                if (IsIconic(previous))
                    ShowWindow(previous, SW_RESTORE);
                else
                    BringWindowToTop(previous);
            }
        }
        if (FTerminate)
            Application->Terminate();
    }
    FLoadDone = true;
}

void TkvOneInstance::DefineProperties(TFiler& filer) {
    TComponent::DefineProperties(filer);
    filer.DefineValue("SwitchToPrevious", FSwitchToPrevious, true);
    filer.DefineValue("Terminate", FTerminate, true);
    // Read-only: a version in form data is ignored.
    filer.DefineReadOnly("Version", this, &TkvOneInstance::GetVersionText);
    filer.DefineEvent("OnInstanceExists", OnInstanceExists);
}
