// The run time's program end and the unit start-up table.
#pragma once

#include "platform/rtl/Types.h"

#include <functional>

// A unit with start-up work: Initialize at start, Finalize at the end, in reverse order.
struct TUnitEntry {
    const char* Name;
    void (*Initialize)();
    void (*Finalize)();
};

// Runs the units' Initialize in the given order and remembers the table (which lives as long
// as the program) for the finalizations.
void InitializeUnits(const TUnitEntry* units, int count);

// Registers a procedure that runs at the program's end before the unit finalizations
// (the application's exit procedures: freeing the forms and their components);
// the latest added runs first.
void AddExitProc(std::function<void()> proc);

// Ends the program: the exit procedures, then every unit's finalization in reverse order
// of start-up, then the process ends with the code. Also the normal end of the program block.
// What a step raises is dropped: the program ends all the same.
[[noreturn]] void Halt(Integer exitCode);
