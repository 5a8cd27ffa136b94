// The main form: a quarter of a second after it has been made, its timer's first tick writes
// the stored files into the temporary folder, runs the update tool among them, waits for it,
// deletes the files and closes the form, which ends the program.
#pragma once

#include "platform/vcl/Form.h"

class TkvStorage;
class TTimer;
class TkvOneInstance;

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);
    std::string ClassName() const override { return "TForm1"; }

    // Made when the form is read, freed with it.
    TkvStorage* kvStorage1 = nullptr;
    TTimer* Timer1 = nullptr;
    TkvOneInstance* kvOneInstance1 = nullptr;

    // Puts the form at the top left corner with no size.
    void FormCreate(TObject* Sender);
    // The whole job, once; any failure ends in one error box. A tool that the store could not
    // write is not started. Closes the form in any case.
    void Timer1Timer(TObject* Sender);

    TComponent* CreateStreamedComponent(const std::string& className) override;
    TNotifyEvent MethodAddress(const std::string& name) override;
};

// The main form, set by Application->CreateForm.
extern TForm1* Form1;
