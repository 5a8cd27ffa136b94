// Running a test's child process to its end.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// Runs a command line to its end (at most 30 s) and answers its exit code.
inline DWORD RunToEnd(const std::string& cmdLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = cmdLine;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start " << cmdLine;
        return DWORD(-1);
    }
    CloseHandle(process.hThread);
    DWORD exitCode = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exitCode);
    else {
        ADD_FAILURE() << "awaited the end of " << cmdLine << " for 30 s";
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    return exitCode;
}
