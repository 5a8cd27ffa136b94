// Trace objects made at start-up: a chain of three levels, high to low, and their lock.
#pragma once

#include "platform/rtl/Handles.h"
#include "platform/rtl/Types.h"

#include <memory>
#include <optional>
#include <string>

class CTrace : public TObject {
public:
    // Starts from ResetTrace, with the level of TraceLevel.
    CTrace();
    // Closes the trace file first when CloseOnDestroy is set; an error of that close is dropped,
    // since a destructor raises nothing.
    ~CTrace() override;
    CTrace(const CTrace&) = delete;
    CTrace& operator=(const CTrace&) = delete;

    // Level 0, no prefix, and the trace file name of the program file.
    void ResetTrace();
    // Closes the trace file if it is open; a failed close raises EInOutError.
    void CloseTraceFile();

    CTrace* FNextTrace = nullptr; // the next, lower object of the chain; not owned
    std::string FTraceFileName;
    Byte FLevel = 0;
    std::string FPrefix;
    bool CloseOnDestroy = false;
    bool Switch2 = false; // cleared when made
    bool Switch3 = false; // cleared when made
    bool FileSwitch = false; // cleared when the trace file is closed

private:
    TFileHandle FTraceFile; // never opened in this system
};

// The trace file's name for a program file: its path with the extension forced to "TRC",
// empty when that is the path itself (an exact comparison).
std::string TraceFileNameFor(const std::string& ProgramFile);

// The chain TraceH -> TraceM -> TraceL, and a reference for later use; each owned by the unit.
extern std::unique_ptr<TObject> TraceObject;
extern std::unique_ptr<CTrace> TraceL;
extern std::unique_ptr<CTrace> TraceM;
extern std::unique_ptr<CTrace> TraceH;
extern Byte TraceLevel;
extern std::optional<TCriticalSection> TraceLock;

// Frees TraceObject, TraceL, TraceM and TraceH in this order, leaving each reference empty.
void FreeTraceObjects();

namespace dTrace {
void Initialize();
void Finalize();
} // namespace dTrace
