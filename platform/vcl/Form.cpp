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
                if (auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA)))
                    form->Close();
                return 0;
            }
            return DefWindowProcA(window, msg, wParam, lParam);
        },
        LRESULT(0));
}

void RegisterFormClass() {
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

TFiler::TValueReader IntoInteger(Integer& field) {
    return [&field](const TPropertyValue& v) { field = v.AsInteger(); };
}

TFiler::TValueWriter FromInteger(const Integer& field) {
    return [&field] { return TPropertyValue::Int(field); };
}

// A colour is stored by name when it has one, else as a number.
TColor ReadColor(const TPropertyValue& v) {
    return v.Type() == TValueType::vaIdent ? IdentToColor(v.AsIdent()) : v.AsInteger();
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
    if (FHandle)
        SetWindowPos(HWND(FHandle.Get()), nullptr, FLeft, FTop, FWidth, FHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetCaption(const std::string& caption) {
    FCaption = caption;
    if (FHandle)
        SetWindowTextA(HWND(FHandle.Get()), FCaption.c_str());
}

void TForm::DoCreate() {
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
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (FHandle)
        ShowWindow(HWND(FHandle.Get()), SW_HIDE);
}

void TForm::DefineProperties(TFiler& filer) {
    filer.DefineProperty(
        "Left", [this](const TPropertyValue& v) { SetLeft(v.AsInteger()); }, FromInteger(FLeft), true);
    filer.DefineProperty(
        "Top", [this](const TPropertyValue& v) { SetTop(v.AsInteger()); }, FromInteger(FTop), true);
    filer.DefineProperty(
        "Width", [this](const TPropertyValue& v) { SetWidth(v.AsInteger()); }, FromInteger(FWidth), true);
    filer.DefineProperty(
        "Height", [this](const TPropertyValue& v) { SetHeight(v.AsInteger()); }, FromInteger(FHeight), true);
    TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "Caption", [this](const TPropertyValue& v) { SetCaption(v.AsString()); },
        [this] { return TPropertyValue::String(FCaption); }, true);
    filer.DefineProperty(
        "Color", [this](const TPropertyValue& v) { FColor = ReadColor(v); },
        [this] { return TPropertyValue::Int(FColor); }, true);
    filer.DefineProperty(
        "Font.Charset",
        [this](const TPropertyValue& v) {
            Font.Charset = v.Type() == TValueType::vaIdent ? IdentToCharset(v.AsIdent()) : v.AsInteger();
        },
        FromInteger(Font.Charset), true);
    filer.DefineProperty(
        "Font.Color", [this](const TPropertyValue& v) { Font.Color = ReadColor(v); }, FromInteger(Font.Color),
        true);
    filer.DefineProperty("Font.Height", IntoInteger(Font.Height), FromInteger(Font.Height), true);
    filer.DefineProperty(
        "Font.Name", [this](const TPropertyValue& v) { Font.Name = v.AsString(); },
        [this] { return TPropertyValue::String(Font.Name); }, true);
    filer.DefineProperty(
        "Font.Style", [this](const TPropertyValue& v) { Font.Style = v.AsSet(); },
        [this] { return TPropertyValue::Set(Font.Style); }, true);
    filer.DefineProperty(
        "OldCreateOrder", [this](const TPropertyValue& v) { OldCreateOrder = v.AsBoolean(); },
        [this] { return TPropertyValue::Boolean(OldCreateOrder); }, true);
    filer.DefineEvent("OnCreate", OnCreate);
    filer.DefineProperty("PixelsPerInch", IntoInteger(PixelsPerInch), FromInteger(PixelsPerInch), true);
    filer.DefineProperty("TextHeight", IntoInteger(TextHeight), FromInteger(TextHeight), true);
}
