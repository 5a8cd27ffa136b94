// The single-instance guard: once the form that carries it has been read, a named mutex
// (named by the application title) tells whether another copy of the program runs.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Handles.h"

#include <string>

class TkvOneInstance : public TComponent {
public:
    explicit TkvOneInstance(TComponent* owner);
    // Closes the mutex once the check has run to its end.
    ~TkvOneInstance() override;

    std::string ClassName() const override { return "TkvOneInstance"; }

    // Bring the running copy's window forward when another copy is found.
    bool SwitchToPrevious() const { return FSwitchToPrevious; }
    void SetSwitchToPrevious(bool value) { FSwitchToPrevious = value; }
    // Ask this copy's application to end when another copy is found.
    bool Terminate() const { return FTerminate; }
    void SetTerminate(bool value) { FTerminate = value; }
    // "1.2"; read-only: a text in form data is ignored.
    std::string GetVersionText() const;

    // Fires, with the guard as sender, when another copy is found.
    TNotifyEvent OnInstanceExists;

    // After the inherited notification: the check. Only a guard read from form data checks.
    void Loaded() override;

    void DefineProperties(TFiler& filer) override;

private:
    void Check();

    bool FTerminate = true;
    bool FSwitchToPrevious = true;
    TMutexHandle FMutex;
    bool FLoadDone = false;
    Integer FVersionNumber = 0x0102;
};
