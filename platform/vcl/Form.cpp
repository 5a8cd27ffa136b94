/*
 * Keeps a form's state in fields and mirrors bounds and caption to a window that exists only from
 * the first Show. Until then the setters just store values, which Show passes on when it creates
 * the window; later they also move or retitle it. DefineProperties offers the same fields to the
 * form reader and writer. A request to close reaches Close through the object pointer that Show
 * stores in the window.
 */
#include "platform/vcl/Form.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/Win32Check.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CallbackBoundary.h"

#include <windows.h>

namespace {

const char FormWindowClass[] = "TForm";

LRESULT CALLBACK FormWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallbackBoundary(
        [&]() -> LRESULT {
            if (msg == WM_CLOSE) {
                // The pointer is null until Show has stored it after creating the window.
                if (auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
                    form->Close();
                // Not passed to DefWindowProcA, which would destroy the window; Close only hides
                // it, so Show can bring it back.
                return 0;
            }
            return DefWindowProcA(window, msg, wParam, lParam);
        },
        LRESULT(0));
}

void RegisterFormClass() {
    // The static initializer runs once, so all forms share one registration made at the first
    // Show.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = FormWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = FormWindowClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
}

// A colour or character set is stored by name when it has one, else as a number; it is written
// as a number.
void DefineNamedInteger(TFiler& filer, const std::string& name, Integer& field,
                        Integer (*fromName)(const std::string&)) {
    // Both functions keep a reference to the field, so it must outlive the filer's use of them. A
    // stored identifier goes through fromName; a stored number is taken as it is.
    filer.DefineProperty(
        name,
        [&field, fromName](const TPropertyValue& v) {
            field = v.Type() == TValueType::vaIdent ? fromName(v.AsIdent()) : v.AsInteger();
        },
        [&field] { return TPropertyValue::Int(field); }, true);
}

} // namespace

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() = default;

void TForm::SetLeft(Integer value) {
    FLeft = value;
    UpdateBounds();
}

void TForm::SetTop(Integer value) {
    FTop = value;
    UpdateBounds();
}

void TForm::SetWidth(Integer value) {
    FWidth = value;
    UpdateBounds();
}

void TForm::SetHeight(Integer value) {
    FHeight = value;
    UpdateBounds();
}

void TForm::UpdateBounds() {
    // Width and Height are the outer size, frame and title bar included. The flags keep the
    // window's place in the stacking order and leave the active window alone.
    if (FHandle)
        SetWindowPos(HWND(FHandle.Get()), nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetCaption(const std::string& caption) {
    FCaption = caption;
    if (FHandle)
        SetWindowTextA(HWND(FHandle.Get()), FCaption.c_str());
}

void TForm::DoCreate() {
    // An exception from OnCreate ends here, so the form stays created and the caller carries on.
    CallbackBoundary([this] {
        if (OnCreate)
            OnCreate(this);
    });
}

void TForm::Show() {
    if (!FHandle) {
        RegisterFormClass();
        // Owned by the application window, so the form has no taskbar button of its own.
        FHandle = Win32Check(TWindowHandle(CreateWindowExA(0, FormWindowClass, FCaption.c_str(), WS_OVERLAPPEDWINDOW,
                                                           FLeft, FTop, FWidth, FHeight, HWND(Application->Handle()),
                                                           nullptr, GetModuleHandleA(nullptr), nullptr)),
                             [](Cardinal) { return Exception("Error creating window"); });
        SetWindowLongPtrA(HWND(FHandle.Get()), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ShowWindow(HWND(FHandle.Get()), SW_SHOWNORMAL);
}

void TForm::Close() {
    // Terminate only posts a request, so the main form's window stays until the message loop ends.
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (FHandle)
        ShowWindow(HWND(FHandle.Get()), SW_HIDE);
}

void TForm::DefineProperties(TFiler& filer) {
    // The reader takes the first definition whose name matches, so these must stay ahead of the
    // inherited ones.
    filer.DefineValue("Left", FLeft, this, &TForm::SetLeft, true);
    filer.DefineValue("Top", FTop, this, &TForm::SetTop, true);
    filer.DefineValue("Width", FWidth, this, &TForm::SetWidth, true);
    filer.DefineValue("Height", FHeight, this, &TForm::SetHeight, true);
    TComponent::DefineProperties(filer);
    filer.DefineValue("Caption", FCaption, this, &TForm::SetCaption, true);
    DefineNamedInteger(filer, "Color", FColor, IdentToColor);
    DefineNamedInteger(filer, "Font.Charset", Font.Charset, IdentToCharset);
    DefineNamedInteger(filer, "Font.Color", Font.Color, IdentToColor);
    filer.DefineValue("Font.Height", Font.Height, true);
    filer.DefineValue("Font.Name", Font.Name, true);
    filer.DefineValue("Font.Style", Font.Style, true);
    filer.DefineValue("OldCreateOrder", OldCreateOrder, true);
    filer.DefineEvent("OnCreate", OnCreate);
    filer.DefineValue("PixelsPerInch", PixelsPerInch, true);
    filer.DefineValue("TextHeight", TextHeight, true);
}
