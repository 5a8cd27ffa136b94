#include "setup/main.h"

#include "platform/rtl/FileRoutines.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timer.h"
#include "setup/dwinexec.h"
#include "setup/kvOneInstance.h"
#include "setup/kvStorage.h"
#include "setup/setuptls.h"

#include <set>
#include <string>

TForm1* Form1 = nullptr;

namespace {

// Writes every stored item into the folder and answers the file names of those that the store
// reports it could not write. A handler assigned to the store still hears of them.
std::set<std::string> ExtractItems(TkvStorage& store, const std::string& folder) {
    std::set<std::string> failed;
    const TkvExtractError assigned = store.OnExtractError;
    store.OnExtractError = [&](TObject* sender, std::string path, std::string fileName) {
        failed.insert(fileName);
        if (assigned)
            assigned(sender, path, fileName);
    };
    try {
        store.ExtractToFolder(folder);
    } catch (...) {
        store.OnExtractError = assigned;
        throw;
    }
    store.OnExtractError = assigned;
    return failed;
}

} // namespace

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
            const std::set<std::string> failed = ExtractItems(*kvStorage1, folder);
            // By the collection's index check: form data with fewer items raises the list error.
            TkvStoredItems& items = kvStorage1->StoredItems();
            const std::string tool = items.GetStoredItem(1)->FileName();
            // Quoted, so that blanks in the folder cannot split the path.
            const std::string commandLine = "\"" + folder + tool + "\"";
            // Whatever else stands under the tool's name is not this setup's tool.
            if (failed.count(tool))
                throw EhxInOutError::CreateOp<EExecute>(0, "Unable to execute command", commandLine, "");
            ExecuteAndWaitE(running, commandLine, 1, -1);
            for (Integer i = 0; i < 3; ++i)
                RemoveFile(folder + items.GetStoredItem(i)->FileName());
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
