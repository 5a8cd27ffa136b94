// Benchmarks measure in a child process of their own program, so that making the fixture
// does not count in the child's peak working set.
#pragma once

#include "tests/support/ProgramPath.h"

#include <windows.h>

#include <cstdio>
#include <string>

// Runs this program again with the arguments, sharing the console; answers its exit code.
inline int RunMeasuringChild(const std::string& arguments) {
    std::string commandLine(1, '"');
    commandLine.append(ProgramPath()).append("\" ").append(arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::printf("cannot start the measuring process (error %lu)\n", GetLastError());
        return 1;
    }
    DWORD code = 1;
    if (WaitForSingleObject(process.hProcess, 10 * 60 * 1000) != WAIT_OBJECT_0)
        std::printf("the measuring process did not end within 10 minutes\n");
    else
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}
