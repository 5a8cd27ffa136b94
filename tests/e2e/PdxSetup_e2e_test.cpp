// The real PdxSetup.exe, built with the test payload (payload/: the test update tool, a data
// file and a large files.1), run with its temporary folder in a path with blanks.
#include "MessageBoxReader.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ProgramPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const PayloadNames[] = {"files.1", "PdxUpdater.exe", "PdxUpdater.QRT"};
const char BoxFirstLine[] = "Pondix update tool could not be installed.\r";
constexpr DWORD Bound = 30000; // ms, for every wait



bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct TWindow {
    HWND Handle;
    std::string ClassName;
};

struct TSearch {
    DWORD Pid;
    std::vector<TWindow> Found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.Pid) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        search.Found.push_back({window, name});
    }
    return TRUE;
}

// The top-level windows of a process.
std::vector<TWindow> WindowsOf(DWORD pid) {
    TSearch search{pid, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

HWND WindowOf(DWORD pid, const std::string& className) {
    for (const TWindow& w : WindowsOf(pid))
        if (w.ClassName == className)
            return w.Handle;
    return nullptr;
}

using MessageBoxReader::TextOf;

// The environment of this process with TMP, TEMP and the test tool's settings replaced.
std::string EnvironmentBlock(const std::vector<std::pair<std::string, std::string>>& settings) {
    std::string block;
    char* strings = GetEnvironmentStringsA();
    for (const char* entry = strings; *entry; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        const std::string name = text.substr(0, text.find('=', 1));
        bool replaced = false;
        for (const auto& setting : settings)
            replaced = replaced || CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, name.c_str(), -1,
                                                  setting.first.c_str(), -1) == CSTR_EQUAL;
        if (!replaced)
            block += text + '\0';
    }
    FreeEnvironmentStringsA(strings);
    for (const auto& [name, value] : settings)
        block += name + "=" + value + '\0';
    return block + '\0';
}

// One run of PdxSetup.exe; a run still going at the end of a test is ended.
class TSetupRun {
public:
    TSetupRun(const std::string& exe, const std::string& environment) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + exe + "\"";
        std::string env = environment;
        if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, env.data(), nullptr,
                            &startup, &FInfo))
            ADD_FAILURE() << "cannot start " << exe << ": error " << GetLastError();
    }
    ~TSetupRun() {
        if (FInfo.hProcess && WaitForSingleObject(FInfo.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(FInfo.hProcess, 99);
        if (FInfo.hProcess)
            CloseHandle(FInfo.hProcess);
        if (FInfo.hThread)
            CloseHandle(FInfo.hThread);
    }
    TSetupRun(const TSetupRun&) = delete;
    TSetupRun& operator=(const TSetupRun&) = delete;

    HANDLE Process() const { return FInfo.hProcess; }
    DWORD Pid() const { return FInfo.dwProcessId; }
    DWORD MainThread() const { return FInfo.dwThreadId; }

    // The exit code; a run that does not end within the bound fails the test.
    DWORD WaitForEnd() const {
        if (WaitForSingleObject(FInfo.hProcess, Bound) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "PdxSetup.exe did not end within " << Bound << " ms";
            return 99;
        }
        DWORD code = 0;
        GetExitCodeProcess(FInfo.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION FInfo{};
};

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Events = "PdxSetup e2e " + name + " " + std::to_string(GetCurrentProcessId());
        const std::string root = ProgramFolder() + "runs\\" + name;
        fs::remove_all(root);
        Temp = root + "\\temp folder with blanks\\";
        fs::create_directories(Temp);
        Report = root + "\\tool report.txt";
        Started = CreateEventA(nullptr, TRUE, FALSE, (Events + " started").c_str());
        Release = CreateEventA(nullptr, TRUE, FALSE, (Events + " release").c_str());
    }
    void TearDown() override {
        SetEvent(Release);
        CloseHandle(Started);
        CloseHandle(Release);
    }

    std::string Environment(const std::string& temp, int toolExitCode = 0) const {
        return EnvironmentBlock({{"TMP", temp},
                                 {"TEMP", temp},
                                 {"PDX_E2E_REPORT", Report},
                                 {"PDX_E2E_EVENTS", Events},
                                 {"PDX_E2E_EXIT", std::to_string(toolExitCode)}});
    }
    std::string Environment(int toolExitCode = 0) const { return Environment(Temp, toolExitCode); }

    static std::string SetupExe() { return ProgramFolder() + "PdxSetup_e2e\\PdxSetup.exe"; }
    static std::string Payload(const std::string& name) { return ReadBytes(ProgramFolder() + "payload\\" + name); }

    // Waits until the test tool has written its report and holds; fails when the run ends first.
    bool WaitForTool(const TSetupRun& run) const {
        const HANDLE handles[] = {Started, run.Process()};
        const DWORD result = WaitForMultipleObjects(2, handles, FALSE, Bound);
        if (result == WAIT_OBJECT_0)
            return true;
        ADD_FAILURE() << (result == WAIT_OBJECT_0 + 1 ? "PdxSetup.exe ended before the update tool started"
                                                      : "the update tool did not start in time");
        return false;
    }

    void ExpectPayloadInTemp() const {
        for (const char* name : PayloadNames)
            EXPECT_EQ(ReadBytes(Temp + name), Payload(name)) << name << " in the temporary folder";
    }
    void ExpectNoPayloadInTemp() const {
        for (const char* name : PayloadNames)
            EXPECT_FALSE(Exists(Temp + name)) << name << " is still in the temporary folder";
    }

    // The running test tool, by the process id it reported.
    HANDLE OpenTool() const {
        const std::string report = ReadBytes(Report);
        const size_t pidAt = report.find("pid: ");
        if (pidAt == std::string::npos)
            return nullptr;
        return OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::stoul(report.substr(pidAt + 5))));
    }

    std::string Events;
    std::string Temp;
    std::string Report;
    HANDLE Started = nullptr;
    HANDLE Release = nullptr;
};

// The message-box reader: waits for the run's error box, answers its caption and text, presses OK.
struct TErrorBox {
    std::string Caption;
    std::string Text;
};

TErrorBox AnswerErrorBox(const TSetupRun& run) {
    const DWORD start = GetTickCount();
    HWND box = nullptr;
    // A window cannot be waited on: look again until the box is shown or the run has ended.
    while (!(box = MessageBoxReader::ShownBoxOf(run.Pid()))) {
        if (WaitForSingleObject(run.Process(), 20) == WAIT_OBJECT_0) {
            ADD_FAILURE() << "PdxSetup.exe ended without an error box";
            return {};
        }
        if (GetTickCount() - start > Bound) {
            ADD_FAILURE() << "no error box within " << Bound << " ms";
            return {};
        }
    }
    const HWND ok = GetDlgItem(box, IDOK);
    EXPECT_NE(ok, nullptr) << "the error box has no OK button";
    EXPECT_NE(TextOf(ok).find("OK"), std::string::npos) << "button text: " << TextOf(ok);
    const TErrorBox answer{TextOf(box), MessageBoxReader::BoxText(box)};
    MessageBoxReader::PressOk(box);
    return answer;
}

TEST_F(Road, WritesRunsWaitsAndDeletesInATemporaryFolderWithBlanks) {
    // Stale files of the three names are replaced.
    for (const char* name : PayloadNames)
        WriteBytes(Temp + name, "stale");
    TSetupRun run(SetupExe(), Environment(7));
    ASSERT_TRUE(WaitForTool(run));

    ExpectPayloadInTemp();
    const std::string report = ReadBytes(Report);
    EXPECT_NE(report.find("command line: \"" + Temp + "PdxUpdater.exe\"\n"), std::string::npos) << report;
    EXPECT_NE(report.find("folder: " + Temp + "\n"), std::string::npos) << report;
    for (const char* name : PayloadNames)
        EXPECT_NE(report.find(std::string("beside: ") + name + " " + std::to_string(Payload(name).size())),
                  std::string::npos)
            << report;

    // While the tool runs the program keeps answering; its form sits at the top left corner.
    const HWND appWindow = WindowOf(run.Pid(), "TApplication");
    ASSERT_NE(appWindow, nullptr);
    EXPECT_EQ(TextOf(appWindow), "Pondix update");
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutA(appWindow, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result), 0)
        << "the program did not answer within 5 s";
    const HWND form = WindowOf(run.Pid(), "TForm");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(IsWindowVisible(form));
    RECT bounds{};
    GetWindowRect(form, &bounds);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);

    SetEvent(Release);
    EXPECT_EQ(run.WaitForEnd(), 0u) << "the tool's exit code 7 must not count";
    ExpectNoPayloadInTemp();
    EXPECT_EQ(fs::is_empty(Temp), true);
}

TEST_F(Road, VersionDllPlantedBesideTheProgramIsNeverCalledByIt) {
    // With version=n,b (set for this test's processes when they start: Wine reads it from there)
    // Wine looks for a version.dll beside the program before its own, as Windows does.
    char overrides[256] = {};
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    const bool underWine = GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
    ASSERT_TRUE(!underWine || std::string(overrides).find("version=n,b") != std::string::npos) << overrides;

    // The planted DLL notes its callers (checked here under its own name: for a load by the
    // name version.dll this process would get Wine's own).
    const std::string planted = ProgramFolder() + "planted_version.dll";
    const std::string ownCalls = ProgramFolder() + "planted VERSION.dll calls";
    fs::remove(ownCalls);
    const HMODULE loaded = LoadLibraryA(planted.c_str());
    ASSERT_NE(loaded, nullptr) << planted;
    using TSize = DWORD WINAPI(LPCSTR, LPDWORD);
    DWORD ignored = 0;
    reinterpret_cast<TSize*>(reinterpret_cast<void*>(GetProcAddress(loaded, "GetFileVersionInfoSizeA")))(
        planted.c_str(), &ignored);
    FreeLibrary(loaded);
    EXPECT_NE(ReadBytes(ownCalls).find("PdxSetup_e2e_test.exe"), std::string::npos) << "the DLL noted no caller";

    // A downloads folder holding the program and the planted DLL. Wine's own user32 loads
    // version.dll by name when it starts (Windows' does not), so that the DLL is loaded proves
    // nothing here: what counts is that no call of the program reaches it.
    const std::string downloads = fs::path(Temp).parent_path().parent_path().string() + "\\downloads\\";
    fs::create_directories(downloads);
    fs::copy_file(SetupExe(), downloads + "PdxSetup.exe");
    fs::copy_file(planted, downloads + "VERSION.dll");
    TSetupRun run(downloads + "PdxSetup.exe", Environment());
    if (WaitForTool(run)) {
        ExpectPayloadInTemp();
        SetEvent(Release);
    }
    EXPECT_EQ(run.WaitForEnd(), 0u);
    ExpectNoPayloadInTemp();
    const std::string calls = ReadBytes(downloads + "planted VERSION.dll calls");
    EXPECT_EQ(calls.find("PdxSetup.exe"), std::string::npos) << "the program called the planted VERSION.dll:\n"
                                                             << calls;
}

TEST_F(Road, ToolThatCannotBeWrittenEndsInTheErrorBoxAndKeepsTheOtherFiles) {
    // A folder of the tool's name: its file cannot be created, so it cannot be started.
    fs::create_directory(Temp + "PdxUpdater.exe");
    TSetupRun run(SetupExe(), Environment());
    const TErrorBox box = AnswerErrorBox(run);
    EXPECT_EQ(box.Caption, "Error");
    EXPECT_EQ(box.Text, std::string(BoxFirstLine) + "Unable to execute command");
    EXPECT_EQ(run.WaitForEnd(), 0u);
    EXPECT_EQ(ReadBytes(Temp + "files.1"), Payload("files.1"));
    EXPECT_EQ(ReadBytes(Temp + "PdxUpdater.QRT"), Payload("PdxUpdater.QRT"));
    EXPECT_FALSE(Exists(Report)) << "the tool ran";
}

TEST_F(Road, OlderToolHeldOpenIsNotStartedAndEndsInTheErrorBox) {
    // An older tool that another program holds open: this run cannot replace it, and what
    // stands under the tool's name is then not this setup's to start.
    const std::string tool = Temp + "PdxUpdater.exe";
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "payload\\PdxUpdater.exe").c_str(), tool.c_str(), FALSE));
    const HANDLE held = CreateFileA(tool.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    TSetupRun run(SetupExe(), Environment());
    const TErrorBox box = AnswerErrorBox(run);
    EXPECT_EQ(box.Text, std::string(BoxFirstLine) + "Unable to execute command");
    EXPECT_EQ(run.WaitForEnd(), 0u);
    CloseHandle(held);
    EXPECT_FALSE(Exists(Report)) << "the older tool ran";
    EXPECT_EQ(ReadBytes(Temp + "files.1"), Payload("files.1"));
    EXPECT_EQ(ReadBytes(Temp + "PdxUpdater.QRT"), Payload("PdxUpdater.QRT"));
}

TEST_F(Road, TemporaryPathTooLongForItsBufferEndsInTheErrorBoxWritingNothing) {
    const std::string tooLong = Temp + std::string(270, 'x');
    TSetupRun run(SetupExe(), Environment(tooLong));
    const TErrorBox box = AnswerErrorBox(run);
    EXPECT_EQ(box.Text, std::string(BoxFirstLine) + "Cannot create a temporary file");
    EXPECT_EQ(run.WaitForEnd(), 0u);
    EXPECT_TRUE(fs::is_empty(Temp));
}

TEST_F(Road, SecondCopyDuringTheWaitEndsAtOnceAndBringsTheFirstForward) {
    TSetupRun first(SetupExe(), Environment());
    ASSERT_TRUE(WaitForTool(first));
    const HWND firstWindow = WindowOf(first.Pid(), "TApplication");
    ASSERT_NE(firstWindow, nullptr);
    ShowWindow(firstWindow, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(firstWindow));

    TSetupRun second(SetupExe(), Environment());
    EXPECT_EQ(second.WaitForEnd(), 0u);
    EXPECT_FALSE(IsIconic(firstWindow)) << "the first copy's window was not restored";
    EXPECT_EQ(TextOf(firstWindow), "Pondix update");
    // The second copy started no tool and deleted nothing.
    const std::string report = ReadBytes(Report);
    EXPECT_EQ(report.find("end\n"), report.rfind("end\n")) << report;
    ExpectPayloadInTemp();

    SetEvent(Release);
    EXPECT_EQ(first.WaitForEnd(), 0u);
    ExpectNoPayloadInTemp();
}

TEST_F(Road, QuitMessageQueuedWhenTheWaitBeginsEndsTheProgramWithItsParameter) {
    // Posted while the stored files are being written (the last one not there yet), the quit
    // message is in the queue before the launcher's first look at it. A try whose message
    // came later proves nothing and is made again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ResetEvent(Started);
        ResetEvent(Release);
        fs::remove_all(Temp);
        fs::create_directories(Temp);
        fs::remove(Report);
        const HANDLE change = FindFirstChangeNotificationA(Temp.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
        ASSERT_NE(change, INVALID_HANDLE_VALUE);
        TSetupRun run(SetupExe(), Environment());
        const HANDLE handles[] = {change, run.Process()};
        ASSERT_EQ(WaitForMultipleObjects(2, handles, FALSE, Bound), WAIT_OBJECT_0) << "no file was written";
        FindCloseChangeNotification(change);
        ASSERT_TRUE(PostThreadMessageA(run.MainThread(), WM_QUIT, 9, 0));
        const bool inTime = !Exists(Temp + "PdxUpdater.QRT");

        if (inTime) {
            EXPECT_EQ(run.WaitForEnd(), 9u);
        }
        // The tool was started and goes on.
        ASSERT_EQ(WaitForSingleObject(Started, Bound), WAIT_OBJECT_0) << "the update tool was not started";
        const HANDLE tool = OpenTool();
        ASSERT_NE(tool, nullptr);
        if (inTime) {
            EXPECT_EQ(WaitForSingleObject(tool, 0), DWORD(WAIT_TIMEOUT)) << "the tool ended with the program";
            ExpectPayloadInTemp();
        }
        SetEvent(Release);
        EXPECT_EQ(WaitForSingleObject(tool, Bound), WAIT_OBJECT_0) << "the tool did not end";
        CloseHandle(tool);
        if (inTime)
            return;
        run.WaitForEnd();
    }
    FAIL() << "the quit message never came before the last file was written";
}

TEST_F(Road, QuitMessageDuringTheWaitEndsAtOnceOrOnlyAfterTheRoad) {
    TSetupRun run(SetupExe(), Environment());
    ASSERT_TRUE(WaitForTool(run));
    ASSERT_TRUE(PostThreadMessageA(run.MainThread(), WM_QUIT, 9, 0));
    SetEvent(Release);
    // Which retrieval takes the message is the program's affair; each way ends as its own.
    const DWORD code = run.WaitForEnd();
    if (code == 9) {
        ExpectPayloadInTemp();
    } else {
        EXPECT_EQ(code, 0u);
        ExpectNoPayloadInTemp();
    }
}

} // namespace
