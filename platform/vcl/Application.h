// TApplication: the class library's application object and its message loop.
#pragma once

#include "platform/rtl/Component.h"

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

    // Makes a form of the class, reading it from its form-data resource; the first one made
    // becomes the main form.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        reference = new TFormClass(this);
        AddForm(reference);
    }

    // Shows the main form and runs the message loop until the application is told to end.
    void Run();
    // Handles every message in the queue, then returns; a quit message only flags the end.
    void ProcessMessages();
    // Waits for one message and handles it.
    void HandleMessage();
    void Terminate();
    bool Terminated() const;

    // Shows an exception that reached the application in the error dialog.
    void ShowException(const Exception& e);

    std::string ExeName() const;
    THandle Handle() const;
    TForm* MainForm() const;

private:
    void AddForm(TForm* form);
    struct State;
    State* FState;
};

// The one application object, made at the class library's start-up.
extern TApplication* Application;
