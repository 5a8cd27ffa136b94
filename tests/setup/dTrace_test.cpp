/*
 * Tests the trace file's name, a single trace object, and the unit's global objects. Initialize
 * makes a lock and three traces chained from H over M to L. FreeTraceObjects empties the object
 * pointers, and Finalize removes the lock as well.
 */
#include "setup/dTrace.h"

#include "tests/support/ProgramPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TraceFileName, IsTheProgramPathWithTheExtensionTRC) {
    // An extension begins at the last dot behind the last backslash, so the dot in Apps.1 does not
    // count. A path that already ends in .TRC gives an empty name, but the comparison heeds case,
    // so .trc is replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Apps\\PdxSetup.exe", "C:\\Apps\\PdxSetup.TRC"},
        {"C:\\Apps.1\\PdxSetup", "C:\\Apps.1\\PdxSetup.TRC"},
        {"C:\\Apps\\PdxSetup", "C:\\Apps\\PdxSetup.TRC"},
        {"C:\\Apps\\PdxSetup.TRC", ""},
        {"C:\\Apps\\PdxSetup.trc", "C:\\Apps\\PdxSetup.TRC"},
        {"C:\\Apps\\PdxSetup.", "C:\\Apps\\PdxSetup.TRC"},
    };
    for (const auto& [program, trace] : cases)
        EXPECT_EQ(TraceFileNameFor(program), trace) << program;
}

TEST(CTrace, StartsWithTheTraceLevelAndResetsToItsStartingValues) {
    TraceLevel = 3;
    CTrace trace;
    // Changed after construction, so the 3 below shows that the object took its own copy, and the
    // 0 after ResetTrace shows that the global is read again.
    TraceLevel = 0;
    EXPECT_EQ(trace.FLevel, 3);
    EXPECT_EQ(trace.FPrefix, "");
    const std::string program = ProgramPath();
    EXPECT_EQ(trace.FTraceFileName, program.substr(0, program.rfind('.')) + ".TRC");
    EXPECT_FALSE(trace.Switch2);
    EXPECT_FALSE(trace.Switch3);

    trace.FLevel = 5;
    trace.FPrefix = std::string("x");
    trace.FTraceFileName.clear();
    trace.ResetTrace();
    EXPECT_EQ(trace.FLevel, 0);
    EXPECT_EQ(trace.FPrefix, "");
    EXPECT_EQ(trace.FTraceFileName, TraceFileNameFor(program));
}

TEST(CTrace, AFileNeverOpenedClosesToNothing) {
    auto trace = std::make_unique<CTrace>();
    trace->FileSwitch = true;
    EXPECT_NO_THROW(trace->CloseTraceFile());
    EXPECT_FALSE(trace->FileSwitch);
    trace->CloseOnDestroy = true;
    EXPECT_NO_THROW(trace.reset());
}

// Notes its own freeing.
class TNoted : public TObject {
public:
    explicit TNoted(std::vector<std::string>& notes) : FNotes(notes) {}
    ~TNoted() override { FNotes.push_back("TraceObject"); }

private:
    // Being a reference, it needs a vector that outlives the object, since the destructor still
    // writes to it.
    std::vector<std::string>& FNotes;
};

TEST(TraceUnit, StartUpMakesTheChainAndShutDownFreesEverything) {
    dTrace::Initialize();
    ASSERT_TRUE(TraceL && TraceM && TraceH);
    EXPECT_EQ(TraceObject, nullptr);
    EXPECT_EQ(TraceH->FNextTrace, TraceM.get());
    EXPECT_EQ(TraceM->FNextTrace, TraceL.get());
    EXPECT_EQ(TraceL->FNextTrace, nullptr);
    EXPECT_EQ(TraceL->FPrefix, "    :L-");
    EXPECT_EQ(TraceM->FPrefix, "    :M-");
    EXPECT_EQ(TraceH->FPrefix, "    :H-");
    EXPECT_EQ(TraceLevel, 0);
    ASSERT_TRUE(TraceLock);
    // Held until the test ends, so FreeTraceObjects must leave the lock itself in place.
    TCriticalSectionLock hold(*TraceLock);

    std::vector<std::string> notes;
    TraceObject = std::make_unique<TNoted>(notes);
    FreeTraceObjects();
    EXPECT_EQ(notes, std::vector<std::string>{"TraceObject"});
    EXPECT_FALSE(TraceObject || TraceL || TraceM || TraceH);
}

TEST(TraceUnit, ShutDownFreesTheObjectsAndTheLock) {
    dTrace::Initialize();
    dTrace::Finalize();
    EXPECT_FALSE(TraceObject || TraceL || TraceM || TraceH);
    EXPECT_FALSE(TraceLock);
}

} // namespace
