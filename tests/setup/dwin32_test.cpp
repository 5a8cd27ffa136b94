/*
 * Tests the flags that tell which Windows the program runs on, and the removal of a global atom at
 * shut-down. The table test replaces OSVersionQuery with a function that answers from Current,
 * runs the start-up and compares the names of the set flags. The last test reads the flags from
 * the report of a child process, whose Windows version is chosen through Wine's registry settings.
 */
#include "setup/dwin32.h"

#include "StartupProbe.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The addresses let the tests set and read all these flags in a loop. The spare flags are listed
// too, so one left set shows up as an unexpected name.
const std::pair<const char*, bool*> Flags[] = {
    {"WinNT4", &WinNT4},   {"WinNT3", &WinNT3},   {"WinNT350", &WinNT350}, {"WinNT351", &WinNT351},
    {"Win95", &Win95},     {"Win98", &Win98},     {"WinNT5", &WinNT5},     {"Win2000", &Win2000},
    {"WinXP", &WinXP},     {"Win2003", &Win2003}, {"WinNT5OrLater", &WinNT5OrLater},
    {"WinNTFamily", &WinNTFamily}, {"OSFlagSpare1", &OSFlagSpare1}, {"OSFlagSpare2", &OSFlagSpare2}};

std::set<std::string> SetFlags() {
    std::set<std::string> set;
    for (const auto& [name, flag] : Flags)
        if (*flag)
            set.insert(name);
    return set;
}

struct TVersionCase {
    const char* Name;
    bool Answers;
    TOSVersion Version;
    std::set<std::string> Expected;
};

// CaseQuery has no parameter for the case under test, so it finds it here; it must be set before
// Initialize runs.
TVersionCase Current;

bool CaseQuery(TOSVersion& version) {
    // Filled in even when the query fails: the last case holds the numbers of NT 5.1 and still
    // expects no flags, so the answer must decide.
    version = Current.Version;
    return Current.Answers;
}

const std::set<std::string> NT51 = {"WinNT5", "WinXP", "WinNT5OrLater", "WinNTFamily"};

// The numbers are platform (2 for NT, 1 for 9x), major and minor version. NT 6.1 and 10.0 set
// WinNT5OrLater but not WinNTFamily, which here goes with majors 3 to 5. 9x 4.90 matches no flag
// at all.
const TVersionCase Cases[] = {
    {"NT 5.1", true, {2, 5, 1}, NT51},
    {"NT 5.0", true, {2, 5, 0}, {"WinNT5", "Win2000", "WinNT5OrLater", "WinNTFamily"}},
    {"NT 5.2", true, {2, 5, 2}, {"WinNT5", "Win2003", "WinNT5OrLater", "WinNTFamily"}},
    {"NT 6.1", true, {2, 6, 1}, {"WinNT5OrLater"}},
    {"NT 10.0", true, {2, 10, 0}, {"WinNT5OrLater"}},
    {"NT 4.0", true, {2, 4, 0}, {"WinNT4", "WinNTFamily"}},
    {"NT 3.51", true, {2, 3, 51}, {"WinNT3", "WinNT351", "WinNTFamily"}},
    {"NT 3.50", true, {2, 3, 50}, {"WinNT3", "WinNT350", "WinNTFamily"}},
    {"9x 4.10", true, {1, 4, 10}, {"Win98"}},
    {"9x 4.0", true, {1, 4, 0}, {"Win95"}},
    {"9x 4.90", true, {1, 4, 90}, {}},
    {"failed query", false, {2, 5, 1}, {}},
};

TEST(OSFlags, StartUpFillsTheFlagsOfTheVersion) {
    for (const TVersionCase& c : Cases) {
        Current = c;
        OSVersionQuery = CaseQuery;
        // Flags and atom start with wrong values, so whatever Initialize fails to clear is
        // noticed.
        for (const auto& flag : Flags)
            *flag.second = true;
        Win32Atom = 7;
        dwin32::Initialize();
        // Put back at once, because the global outlives this test.
        OSVersionQuery = QueryOSVersion;
        EXPECT_EQ(SetFlags(), c.Expected) << c.Name;
        EXPECT_EQ(Win32Atom, 0) << c.Name;
    }
}

TEST(OSFlags, ClearOSFlagsClearsEveryFlag) {
    for (const auto& flag : Flags)
        *flag.second = true;
    ClearOSFlags();
    EXPECT_EQ(SetFlags(), std::set<std::string>{});
}

TEST(OSFlags, ShutDownDeletesTheAtom) {
    Win32Atom = GlobalAddAtomA("dwin32 test atom");
    ASSERT_NE(Win32Atom, 0);
    // A global atom outlives the process that added it unless it is deleted, hence the search by
    // name afterwards.
    dwin32::Finalize();
    EXPECT_EQ(Win32Atom, 0);
    EXPECT_EQ(GlobalFindAtomA("dwin32 test atom"), 0) << "the atom is still there";
    dwin32::Finalize(); // with no atom: nothing to delete
}

// Wine's Windows version for one program, kept in the test prefix's registry while it lives.
class TWineVersionFor {
public:
    TWineVersionFor(const std::string& exeName, const std::string& version)
        : FKey("Software\\Wine\\AppDefaults\\" + exeName) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, FKey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes the closing zero.
        EXPECT_EQ(RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                                 DWORD(version.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ~TWineVersionFor() { RegDeleteKeyA(HKEY_CURRENT_USER, FKey.c_str()); }
    // A copy's destructor would delete the key while the original still needs it.
    TWineVersionFor(const TWineVersionFor&) = delete;
    TWineVersionFor& operator=(const TWineVersionFor&) = delete;

private:
    std::string FKey;
};

TEST(OSFlags, AStartedProgramHoldsTheFlagsOfTheWindowsItRunsOn) {
    // Wine's ntdll exports this function and Windows' own does not, where the registry setting
    // would have no effect.
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
        GTEST_SKIP() << "the Windows version is chosen through Wine's settings";
    // A copy of its own name, so that the setting touches no other program of the prefix.
    const std::string exeName = "dwin32_version_probe.exe";
    const std::string probe = ProgramFolder() + exeName;
    ASSERT_TRUE(CopyFileA(StartupProbe().c_str(), probe.c_str(), FALSE));
    const std::pair<const char*, std::set<std::string>> versions[] = {
        {"winxp", NT51},
        {"win2k", {"WinNT5", "Win2000", "WinNT5OrLater", "WinNTFamily"}},
        {"win2003", {"WinNT5", "Win2003", "WinNT5OrLater", "WinNTFamily"}},
        {"win7", {"WinNT5OrLater"}},
        {"nt40", {"WinNT4", "WinNTFamily"}},
        {"win98", {"Win98"}},
        {"win95", {"Win95"}},
        {"winme", {}},
    };
    for (const auto& [version, expected] : versions) {
        // In place before the child starts and deleted at the end of the pass, so no version
        // carries over to the next.
        const TWineVersionFor setting(exeName, version);
        std::set<std::string> set;
        // "WinXP 1" adds WinXP, "WinXP 0" adds nothing. MasksReady is left out, as it does not
        // depend on the Windows version.
        for (const std::string& line : LinesOf(RunStartupProbe(probe, "dwin32"), "flag "))
            if (line.size() > 2 && line.compare(line.size() - 2, 2, " 1") == 0 && line.rfind("Masks", 0) != 0)
                set.insert(line.substr(0, line.size() - 2));
        // The child also reports NTFamilyCopy, which the expected sets omit; it must be set
        // exactly when WinNTFamily is.
        std::set<std::string> withCopy = expected;
        if (expected.count("WinNTFamily"))
            withCopy.insert("NTFamilyCopy");
        EXPECT_EQ(set, withCopy) << version;
    }
    DeleteFileA(probe.c_str());
}

} // namespace
