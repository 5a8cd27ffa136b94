// Calls the launcher in a process of its own, for the cases that end the process.
// It writes what happened into REPORT, one line per step:
//   quit CODE REPORT PIDFILE  a quit message with parameter CODE is queued when the wait
//                             begins, for a child that runs long and writes PIDFILE
//   processed REPORT          the application's message processing takes a queued quit
//                             message first, then a child that ends at once is waited for
#include "setup/dwinexec.h"

#include "platform/rtl/Halt.h"
#include "platform/vcl/Application.h"
#include "tests/support/ProgramPath.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string ReportFile;

void Report(const std::string& line) {
    std::ofstream(ReportFile, std::ios::app | std::ios::binary) << line << '\n';
}

std::string ChildPath() {
    return ProgramFolder() + "launcher_child.exe";
}

const TUnitEntry Units[] = {
    {"first", [] { Report("first initialized"); }, [] { Report("first finalized"); }},
    {"second", [] { Report("second initialized"); }, [] { Report("second finalized"); }},
};

void Wait(const std::string& cmdLine) {
    bool running = false;
    try {
        ExecuteAndWaitE(running, cmdLine, 1, 0);
        Report("returned");
    } catch (const EhxInOutError& e) {
        Report("error " + e.Message() + " " + e.Where);
    }
    Report(running ? "running" : "not running");
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "quit" && argc == 5) {
        ReportFile = argv[3];
        InitializeUnits(Units, 2);
        AddExitProc([] { Report("exit procedure 1"); });
        AddExitProc([] { Report("exit procedure 2"); });
        PostQuitMessage(std::atoi(argv[2]));
        Wait("\"" + ChildPath() + "\" sleep 60 \"" + argv[4] + "\"");
        Halt(0);
    }
    if (mode == "processed" && argc == 3) {
        ReportFile = argv[2];
        PostQuitMessage(5);
        Application->ProcessMessages();
        Report(Application->Terminated() ? "terminated" : "not terminated");
        Wait("\"" + ChildPath() + "\" exit 3");
        Halt(0);
    }
    return 100; // not a mode of ours
}
