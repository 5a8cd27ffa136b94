#include "platform/rtl/Halt.h"

#include <windows.h>

#include <vector>

namespace {

struct TProgramEnd {
    const TUnitEntry* Units = nullptr;
    int Initialized = 0;
    std::vector<std::function<void()>> ExitProcs;
};

// Made on first use, so that nothing runs before the program block asks for it.
TProgramEnd& ProgramEnd() {
    static TProgramEnd state;
    return state;
}

// The program ends whatever a step raises: nothing may leave Halt but the process end.
void RunGuarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void InitializeUnits(const TUnitEntry* units, int count) {
    TProgramEnd& state = ProgramEnd();
    state.Units = units;
    state.Initialized = 0;
    for (int i = 0; i < count; ++i) {
        if (units[i].Initialize)
            units[i].Initialize();
        state.Initialized = i + 1;
    }
}

void AddExitProc(std::function<void()> proc) {
    ProgramEnd().ExitProcs.push_back(std::move(proc));
}

void Halt(Integer exitCode) {
    TProgramEnd& state = ProgramEnd();
    // Each step is taken off before it runs, so a Halt from inside one goes on with the rest.
    while (!state.ExitProcs.empty()) {
        const std::function<void()> proc = std::move(state.ExitProcs.back());
        state.ExitProcs.pop_back();
        RunGuarded(proc);
    }
    while (state.Initialized > 0) {
        const TUnitEntry& unit = state.Units[--state.Initialized];
        if (unit.Finalize)
            RunGuarded(unit.Finalize);
    }
    ExitProcess(UINT(exitCode));
}
