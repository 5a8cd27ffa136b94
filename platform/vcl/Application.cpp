/*
 * Holds the application object and drives the program from start-up until its forms are freed.
 * ReadForm fills each new form from its resource and keeps the first as main form; Run shows that
 * one and pumps messages until a quit message has set FTerminated. Exceptions raised while a
 * message is handled stop at a callback boundary and come back to HandleException. Initialize
 * belongs before Run, since forms take the hidden window it makes as their owner.
 */
#include "platform/vcl/Application.h"

#include "platform/rtl/Abort.h"
#include "platform/rtl/Halt.h"
#include "platform/rtl/ProgramPath.h"
#include "platform/vcl/CallbackBoundary.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormReader.h"
#include "platform/vcl/ResourceStream.h"

#include <windows.h>
#include <objbase.h>

#include <cctype>

namespace {

const char AppWindowClass[] = "TApplication";

LRESULT CALLBACK AppWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallbackBoundary([&] { return DefWindowProcA(window, msg, wParam, lParam); }, LRESULT(0));
}

// The silent abort ends what it ended and says nothing.
bool IsSilentAbort(const std::exception_ptr& error) {
    // Rethrowing is the way to learn the type inside an exception_ptr; the pointer must not be
    // null.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string UpperCase(std::string text) {
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // have.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TApplication* TApplicationAccess::operator->() const {
    // Never deleted, so code that runs at the program's end can still use it.
    static TApplication* const application = new TApplication(nullptr);
    return application;
}

TApplication& TApplicationAccess::operator*() const {
    return *operator->();
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
    CoInitialize(nullptr);
    if (FHandle)
        return;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = AppWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = AppWindowClass;
    RegisterClassA(&windowClass);
    // Hidden and of no size: it only carries the title, by which other copies find the program.
    FHandle.Reset(CreateWindowExA(0, AppWindowClass, FTitle.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                              nullptr, nullptr, windowClass.hInstance, nullptr));
}

const std::string& TApplication::Title() const {
    return FTitle;
}

void TApplication::SetTitle(const std::string& title) {
    FTitle = title;
    if (FHandle)
        SetWindowTextA(HWND(FHandle.Get()), FTitle.c_str());
}

void TApplication::ReadForm(TForm& form) {
    TResourceStream stream(GetModuleHandleA(nullptr), UpperCase(form.ClassName()));
    TFormReader(stream).ReadRootComponent(form);
    // Set only after reading succeeded, so a form that fails to read does not become the main
    // form, and before DoCreate, so OnCreate already sees it.
    if (!FMainForm)
        FMainForm = &form;
    form.DoCreate();
}

void TApplication::Run() {
    if (!FExitProcAdded) {
        FExitProcAdded = true;
        // The forms and their components are freed at the program's end, before the units finish.
        AddExitProc([this] {
            // Cleared first, so that MainForm answers no freed form while the destructors run. The
            // loop below relies on each deleted component leaving the list.
            FMainForm = nullptr;
            while (ComponentCount() > 0)
                delete Components(ComponentCount() - 1);
        });
    }
    if (FMainForm)
        FMainForm->Show();
    // Each message has its own boundary, so an exception ends the handling of that message and not
    // the loop.
    while (!FTerminated)
        CallbackBoundary([this] { HandleMessage(); });
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    // The quit message is removed from the queue here, so the flag must remember it. That way Run
    // also ends when a nested ProcessMessages call took the message.
    if (msg.message == WM_QUIT) {
        FTerminated = true;
    } else {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

void TApplication::HandleMessage() {
    // After a wait this returns without handling anything; the next call takes the message that
    // arrived.
    if (!ProcessMessage() && !FTerminated)
        WaitMessage();
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

bool TApplication::Terminated() const {
    return FTerminated;
}

void TApplication::ShowException(const Exception& e) {
    MessageBoxA(GetActiveWindow(), e.Message().c_str(), FTitle.c_str(), MB_OK | MB_ICONERROR);
}

void TApplication::HandleException(std::exception_ptr error) {
    if (IsSilentAbort(error))
        return;
    // A handler that is assigned replaces the message box completely.
    if (OnException) {
        OnException(this, error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

std::string TApplication::ExeName() const {
    return ProgramPath();
}

THandle TApplication::Handle() const {
    return FHandle.Get();
}

TForm* TApplication::MainForm() const {
    return FMainForm;
}
