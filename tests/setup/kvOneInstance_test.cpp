/*
 * Reads a TkvOneInstance guard from form data and checks what it does as the first copy and next
 * to a running one. TGuardForm creates the guard and resolves its event by name while TFormReader
 * reads it. The guard's mutex bears the application's title, so the fixture sets a title of its
 * own before a form is read. The running copy is played by a mutex and a window that the test
 * itself makes under the same title.
 */
#include "setup/kvOneInstance.h"

#include "platform/rtl/MemoryStream.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/FormWriter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

// A form that carries only the guard, whose event counts its calls.
class TGuardForm : public TComponent {
public:
    TGuardForm() : TComponent(nullptr) {}
    std::string ClassName() const override { return "TGuardForm"; }

    // The form becomes the guard's owner; Guard is just a view of it and ends with the form.
    TComponent* CreateStreamedComponent(const std::string& className) override {
        return className == "TkvOneInstance" ? Guard = new TkvOneInstance(this) : nullptr;
    }
    TNotifyEvent MethodAddress(const std::string& name) override {
        // Other names give an empty event. The returned handler captures the form, which must
        // therefore outlive its use.
        if (name != "GuardInstanceExists")
            return {};
        return [this](TObject* sender) {
            ++EventCalls;
            EventSender = sender;
        };
    }

    TkvOneInstance* Guard = nullptr;
    int EventCalls = 0;
    TObject* EventSender = nullptr;
};

// Writes the form data by hand, each component's properties closed before its children start. The
// version "7.7" is there to be ignored: the guard still reports "1.2" afterwards.
std::unique_ptr<TGuardForm> ReadGuardForm(bool switchToPrevious, bool terminate) {
    TMemoryStream data;
    TFormWriter writer(data);
    writer.WriteSignature();
    writer.BeginComponent("TGuardForm", "GuardForm");
    writer.EndProperties();
    writer.BeginComponent("TkvOneInstance", "kvOneInstance1");
    writer.WriteProperty("SwitchToPrevious", TPropertyValue::Boolean(switchToPrevious));
    writer.WriteProperty("Terminate", TPropertyValue::Boolean(terminate));
    writer.WriteProperty("Version", TPropertyValue::String("7.7"));
    writer.WriteProperty("OnInstanceExists", TPropertyValue::Ident("GuardInstanceExists"));
    writer.EndProperties();
    writer.EndComponent();
    writer.EndComponent();
    // Writing left the position at the end; the reader starts from here.
    data.SetPosition(0);
    auto form = std::make_unique<TGuardForm>();
    TFormReader(data).ReadRootComponent(*form);
    return form;
}

// Takes a quit request out of this thread's queue; true when there was one.
bool TakeQuitRequest() {
    MSG msg;
    // The filter takes WM_QUIT alone and leaves other posted messages in the queue.
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

std::string CaptionOf(HWND window) {
    char text[300] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Opens the mutex without ever creating it, and closes the handle at once so that the check does
// not keep it alive.
bool MutexExists(const std::string& name) {
    const HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (mutex)
        CloseHandle(mutex);
    return mutex != nullptr;
}

class OneInstance : public ::testing::Test {
protected:
    void SetUp() override {
        Application->Initialize();
        // The process id and the test's name keep the mutex name apart from those of other tests
        // and of parallel runs.
        Title = "kvOneInstance test " + std::to_string(GetCurrentProcessId()) + " " +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        Application->SetTitle(Title);
        // A quit request left by an earlier test would be taken for the guard's.
        while (TakeQuitRequest()) {
        }
    }

    std::string Title;
};

TEST_F(OneInstance, FirstCopyHoldsTheMutexForTheGuardsLifeAndTouchesNothing) {
    for (int copy = 0; copy < 2; ++copy) { // the second starts after the first has ended
        auto form = ReadGuardForm(true, true);
        EXPECT_EQ(form->EventCalls, 0);
        EXPECT_FALSE(TakeQuitRequest());
        EXPECT_EQ(CaptionOf(HWND(Application->Handle())), Title);
        EXPECT_TRUE(MutexExists(Title));
        // A named mutex goes away with its last handle, so this shows that the guard held the only
        // one.
        form.reset();
        EXPECT_FALSE(MutexExists(Title)) << "the mutex outlived the guard";
    }
}

TEST_F(OneInstance, GuardMadeInCodeNeverChecks) {
    // Not read from form data, so the check for another copy does not take place.
    TkvOneInstance guard(nullptr);
    EXPECT_FALSE(MutexExists(Title));
    EXPECT_EQ(guard.GetVersionText(), "1.2");
}

struct TOtherCopyCase {
    bool SwitchToPrevious;
    bool Terminate;
};

class OtherCopy : public OneInstance, public ::testing::WithParamInterface<TOtherCopyCase> {};

TEST_P(OtherCopy, FiresTheEventThenSwitchesAndEndsAsTheSwitchesSay) {
    // The running copy: its mutex, and its application window, minimized and lying below this
    // copy's own application window.
    const HANDLE running = CreateMutexA(nullptr, FALSE, Title.c_str());
    const HWND runningWindow = CreateWindowExA(0, "STATIC", Title.c_str(), WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 0,
                                               0, 100, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(runningWindow, SW_MINIMIZE);
    // Both windows bear the same title at this point, so the guard has to tell its own from the
    // other one.
    const HWND own = HWND(Application->Handle());
    SetWindowPos(own, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(IsIconic(runningWindow));

    auto form = ReadGuardForm(GetParam().SwitchToPrevious, GetParam().Terminate);
    EXPECT_EQ(form->EventCalls, 1);
    EXPECT_EQ(form->EventSender, form->Guard);
    EXPECT_EQ(form->Guard->GetVersionText(), "1.2");
    // IsIconic gives 0 once the window is restored, which must happen only with SwitchToPrevious.
    EXPECT_EQ(IsIconic(runningWindow) == 0, GetParam().SwitchToPrevious) << "restored";
    // When switching, this copy's window loses its caption while the running copy keeps its own.
    EXPECT_EQ(CaptionOf(own), GetParam().SwitchToPrevious ? "" : Title);
    EXPECT_EQ(CaptionOf(runningWindow), Title);
    EXPECT_EQ(TakeQuitRequest(), GetParam().Terminate);

    // Ends the guard while the handle in running is still open, so the mutex must survive.
    form.reset();
    // The running copy's claim stays.
    EXPECT_TRUE(MutexExists(Title));
    DestroyWindow(runningWindow);
    CloseHandle(running);
}

INSTANTIATE_TEST_SUITE_P(Switches, OtherCopy,
                         ::testing::Values(TOtherCopyCase{true, true}, TOtherCopyCase{false, true},
                                           TOtherCopyCase{true, false}));

} // namespace
