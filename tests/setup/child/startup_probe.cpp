// Runs the program's start-up in a process of its own and ends as the program does, writing
// into the file named by its argument, one line a step: "start NAME" and "finish NAME" for each
// unit of the program's table, and after the start-up what the support units hold
// ("flag NAME 0|1", "mask NAME TEXT", "version TEXT alpha 0|1 beta 0|1").
#include "setup/PdxSetupUnits.h"
#include "setup/dFilfunL.h"
#include "setup/dversion.h"
#include "setup/dwin32.h"

#include "platform/rtl/Halt.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string ReportFile;

void Report(const std::string& line) {
    std::ofstream(ReportFile, std::ios::app | std::ios::binary) << line << '\n';
}

// Each unit of the table runs through a pair of these, which note it first.
template <int I>
void Start() {
    Report(std::string("start ") + ProgramUnits[I].Name);
    if (ProgramUnits[I].Initialize)
        ProgramUnits[I].Initialize();
}

template <int I>
void Finish() {
    Report(std::string("finish ") + ProgramUnits[I].Name);
    if (ProgramUnits[I].Finalize)
        ProgramUnits[I].Finalize();
}

constexpr int MaxUnits = 64;

template <int... I>
std::vector<TUnitEntry> NotingEntries(std::integer_sequence<int, I...>) {
    return {{"", Start<I>, Finish<I>}...};
}

void ReportFlag(const char* name, bool value) {
    Report(std::string("flag ") + name + (value ? " 1" : " 0"));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || ProgramUnitCount > MaxUnits)
        return 2;
    ReportFile = argv[1];
    static std::vector<TUnitEntry> units = NotingEntries(std::make_integer_sequence<int, MaxUnits>());
    units.resize(size_t(ProgramUnitCount));
    InitializeUnits(units.data(), ProgramUnitCount);

    const std::pair<const char*, bool> flags[] = {
        {"WinNT4", WinNT4},   {"WinNT3", WinNT3},   {"WinNT350", WinNT350},   {"WinNT351", WinNT351},
        {"Win95", Win95},     {"Win98", Win98},     {"WinNT5", WinNT5},       {"Win2000", Win2000},
        {"WinXP", WinXP},     {"Win2003", Win2003}, {"WinNT5OrLater", WinNT5OrLater},
        {"WinNTFamily", WinNTFamily}, {"NTFamilyCopy", NTFamilyCopy}, {"MasksReady", MasksReady}};
    for (const auto& [name, value] : flags)
        ReportFlag(name, value);
    for (const auto& [name, mask] : {std::pair{"Mask83", &Mask83}, {"Mask84", &Mask84}, {"Mask4", &Mask4},
                                     {"Mask21", &Mask21}})
        Report(std::string("mask ") + name + " " + *mask);
    Report("version " + OwnVersionText + " alpha " + (VersionIsAlpha ? "1" : "0") + " beta " +
           (VersionIsBeta ? "1" : "0"));
    Halt(0);
}
