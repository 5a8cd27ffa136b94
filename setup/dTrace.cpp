/*
 * Keeps three trace objects, each with its own prefix and linked to the one made before it, along
 * with a shared level and a lock. A new object gets a trace file name derived from the program's
 * path and, if CloseOnDestroy is set, closes its file when destroyed. Initialize builds the set
 * and Finalize frees the objects before the lock.
 */
#include "setup/dTrace.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/ProgramPath.h"
#include "platform/systools/ForceExtension.h"

#include <windows.h>

std::unique_ptr<TObject> TraceObject;
std::unique_ptr<CTrace> TraceL;
std::unique_ptr<CTrace> TraceM;
std::unique_ptr<CTrace> TraceH;
Byte TraceLevel;
std::optional<TCriticalSection> TraceLock;

CTrace::CTrace() {
    ResetTrace();
    // ResetTrace sets FLevel to 0, so the shared level has to be copied after it.
    FLevel = TraceLevel;
    Switch2 = false;
    Switch3 = false;
}

CTrace::~CTrace() {
    if (CloseOnDestroy) {
        // CloseTraceFile raises when closing fails, and an exception leaving a destructor would
        // terminate the program.
        try {
            CloseTraceFile();
        } catch (const Exception&) {
        }
    }
}

std::string TraceFileNameFor(const std::string& ProgramFile) {
    const std::string name = ForceExtension(ProgramFile, "TRC");
    // An unchanged name would make the program file its own trace file, so the result is empty
    // instead.
    return name == ProgramFile ? std::string() : name;
}

void CTrace::ResetTrace() {
    FLevel = 0;
    FPrefix.clear();
    FTraceFileName = TraceFileNameFor(ProgramPath());
}

void CTrace::CloseTraceFile() {
    const bool open = bool(FTraceFile);
    // Release gives up ownership before the close, so the wrapper does not close the same handle
    // again, even if this attempt fails.
    const BOOL closed = open ? CloseHandle(FTraceFile.Release()) : TRUE;
    FileSwitch = false;
    if (!closed) {
        const DWORD code = GetLastError();
        throw EInOutError(SysErrorMessage(code), Integer(code));
    }
}

void FreeTraceObjects() {
    // Each goes whatever the others do: freeing raises nothing, as destructors do not raise.
    TraceObject.reset();
    TraceL.reset();
    TraceM.reset();
    TraceH.reset();
}

namespace dTrace {

namespace {

std::unique_ptr<CTrace> NewTrace(const char* prefix, CTrace* next) {
    auto trace = std::make_unique<CTrace>();
    trace->FPrefix = prefix;
    trace->FNextTrace = next;
    return trace;
}

} // namespace

void Initialize() {
    // Drops whatever an earlier Initialize left, so a repeated call starts afresh.
    FreeTraceObjects();
    TraceLevel = 0;
    // The order matters: each later object takes a plain pointer to the one made before it.
    TraceL = NewTrace("    :L-", nullptr);
    TraceM = NewTrace("    :M-", TraceL.get());
    TraceH = NewTrace("    :H-", TraceM.get());
    TraceLock.emplace();
}

void Finalize() {
    FreeTraceObjects();
    TraceLock.reset();
}

} // namespace dTrace
