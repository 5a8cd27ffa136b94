// TForm: a top-level window read from form data, owned by the application.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Handles.h"
#include "platform/vcl/Graphics.h"

#include <string>

class TForm : public TComponent {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;
    std::string ClassName() const override { return "TForm"; }

    // The bounds in screen pixels; with a window the window moves at once.
    Integer Left() const { return FLeft; }
    Integer Top() const { return FTop; }
    Integer Width() const { return FWidth; }
    Integer Height() const { return FHeight; }
    void SetLeft(Integer value);
    void SetTop(Integer value);
    void SetWidth(Integer value);
    void SetHeight(Integer value);

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);

    TColor Color() const { return FColor; }
    TFont Font;
    bool OldCreateOrder = false;
    Integer PixelsPerInch = 96;
    Integer TextHeight = 13;

    TNotifyEvent OnCreate;
    // Fires OnCreate; what it raises goes to the application's exception handling.
    void DoCreate();

    // Makes the window when it has none yet, and shows it.
    void Show();
    // The main form's Close ends the application; any other form is hidden.
    void Close();

    // The window; nullptr until the form is first shown.
    THandle Handle() const { return FHandle.Get(); }

    // Streams the bounds first, so they win over a component's design position.
    void DefineProperties(TFiler& filer) override;

private:
    void UpdateBounds();

    Integer FLeft = 0;
    Integer FTop = 0;
    Integer FWidth = 320;
    Integer FHeight = 240;
    std::string FCaption;
    TColor FColor = clBtnFace;
    TWindowHandle FHandle;
};
