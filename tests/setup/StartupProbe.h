// The program's start-up run in a child process (child/startup_probe.exe) and what it reported.
#pragma once

#include "tests/support/LogFile.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/RunToEnd.h"

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

// The report's lines, in order; the probe at ProbePath, the report named after Name.
inline std::vector<std::string> RunStartupProbe(const std::string& probePath, const std::string& name) {
    const std::string report = ProgramFolder() + name + " report.txt";
    DeleteFileA(report.c_str());
    EXPECT_EQ(RunToEnd("\"" + probePath + "\" \"" + report + "\""), 0u) << probePath;
    std::vector<std::string> lines;
    std::istringstream in(FileContent(report));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string StartupProbe() {
    return ProgramFolder() + "child\\startup_probe.exe";
}

// The lines that begin with Prefix, without it.
inline std::vector<std::string> LinesOf(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line.substr(prefix.size()));
    return found;
}
