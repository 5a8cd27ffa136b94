// TApplication: the class library's application object and its message loop.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Handles.h"

#include <exception>
#include <functional>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    // Starts COM for the main thread and makes the hidden application window.
    void Initialize();

    const std::string& Title() const;
    // The hidden application window takes the title as its caption at once.
    void SetTitle(const std::string& title);

    // Makes a form of the class and reads it from its RCDATA resource, named after the class
    // in capitals ("TFORM1"); then its OnCreate runs. The first form made becomes the main form.
    // The form belongs to the application from the start, also when reading it fails.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        reference = new TFormClass(this);
        ReadForm(*reference);
    }

    // Shows the main form and runs the message loop until the application is told to end.
    void Run();
    // Handles every message in the queue, then returns; a quit message only flags the end.
    void ProcessMessages();
    // Handles one message, waiting for it when the queue is empty.
    void HandleMessage();
    // Asks the message loop to end: a quit request joins the queue.
    void Terminate();
    // A quit message has been taken by the application's own message handling.
    bool Terminated() const;

    // Shows an exception that reached the application, in a box with the title as caption.
    void ShowException(const Exception& e);
    // What every window procedure and callback hands a caught exception to: nothing may
    // unwind into the system's frames. The silent EAbort is dropped; any other exception goes
    // to OnException when one is assigned, else it is shown.
    void HandleException(std::exception_ptr error);

    // Takes the exceptions that reach the application in place of ShowException (a crash
    // reporter installs itself here).
    using TExceptionEvent = std::function<void(TObject* sender, std::exception_ptr error)>;
    TExceptionEvent OnException;

    std::string ExeName() const;
    THandle Handle() const;
    TForm* MainForm() const;

private:
    void ReadForm(TForm& form);
    bool ProcessMessage();

    std::string FTitle;
    TWindowHandle FHandle;
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
    bool FExitProcAdded = false;
};

// The one application object. It is made on first use, so it depends on no start-up order,
// and it lives until the process ends; Run arranges that the forms are freed at the end.
struct TApplicationAccess {
    TApplication* operator->() const;
    TApplication& operator*() const;
};
inline constexpr TApplicationAccess Application{};
