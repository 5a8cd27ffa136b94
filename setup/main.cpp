#include "setup/main.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "setup/dwinexec.h"
#include "setup/kvOneInstance.h"
#include "setup/kvStorage.h"
#include "setup/setuptls.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::FormCreate(TObject*) {
    SetTop(0);
    SetLeft(0);
    SetWidth(0);
    SetHeight(0);
}

void TForm1::Timer1Timer(TObject*) {
    // First of all: the launcher serves the message loop while the tool runs, so another
    // tick must not start the job again.
    Timer1->SetEnabled(false);
    try {
        try {
            bool running = false;
            const std::string folder = GetTempFolder();
            kvStorage1->ExtractToFolder(folder);
            // Quoted, so that blanks in the folder cannot split the path.
            ExecuteAndWaitE(running, "\"" + folder + kvStorage1->StoredItemAt(1)->FileName() + "\"", 1, -1);
            for (Integer i = 0; i < 3; ++i)
                RemoveFile(folder + kvStorage1->StoredItemAt(i)->FileName());
        } catch (const Exception& e) {
            MessageDlg("Pondix update tool could not be installed.\r" + e.Message(), TMsgDlgType::mtError,
                       {TMsgDlgBtn::mbOK}, 0);
        }
    } catch (...) {
        // Whatever passes out, the form closes, or the program would idle on for good.
        Close();
        throw;
    }
    Close();
}

TComponent* TForm1::CreateStreamedComponent(const std::string& className) {
    if (className == "TkvStorage")
        return kvStorage1 = new TkvStorage(this);
    if (className == "TTimer")
        return Timer1 = new TTimer(this);
    if (className == "TkvOneInstance")
        return kvOneInstance1 = new TkvOneInstance(this);
    return nullptr;
}

TNotifyEvent TForm1::MethodAddress(const std::string& name) {
    if (name == "FormCreate")
        return [this](TObject* sender) { FormCreate(sender); };
    if (name == "Timer1Timer")
        return [this](TObject* sender) { Timer1Timer(sender); };
    return {};
}
