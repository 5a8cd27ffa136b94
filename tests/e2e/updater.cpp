// The update tool of the test payload. Steered by its environment, which it inherits from
// the setup under test:
//   PDX_E2E_REPORT  file to which it appends one block: its command line, folder, process id
//                   and the payload files beside it
//   PDX_E2E_EVENTS  prefix of two named events: it sets "<prefix> started" once the report is
//                   written, then waits (60 s at most) for "<prefix> release"
//   PDX_E2E_EXIT    its exit code
#include "tests/support/ProgramPath.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name) {
    char value[1024];
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

void Append(const std::string& fileName, const std::string& text) {
    const HANDLE file = CreateFileA(fileName.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        ExitProcess(90);
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string folder = ProgramFolder();

    std::string report = "command line: " + std::string(GetCommandLineA()) + "\n";
    report += "folder: " + folder + "\n";
    report += "pid: " + std::to_string(GetCurrentProcessId()) + "\n";
    for (const char* name : {"files.1", "PdxUpdater.exe", "PdxUpdater.QRT"}) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExA((folder + name).c_str(), GetFileExInfoStandard, &data))
            report += "beside: " + std::string(name) + " " + std::to_string(data.nFileSizeLow) + "\n";
    }
    Append(Env("PDX_E2E_REPORT"), report + "end\n");

    const std::string events = Env("PDX_E2E_EVENTS");
    if (!events.empty()) {
        const HANDLE started = CreateEventA(nullptr, TRUE, FALSE, (events + " started").c_str());
        const HANDLE release = CreateEventA(nullptr, TRUE, FALSE, (events + " release").c_str());
        SetEvent(started);
        if (WaitForSingleObject(release, 60000) != WAIT_OBJECT_0)
            return 91;
        CloseHandle(started);
        CloseHandle(release);
    }
    return std::atoi(Env("PDX_E2E_EXIT").c_str());
}
