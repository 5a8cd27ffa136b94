// The program block of PdxSetup.exe.
#include "platform/rtl/Halt.h"
#include "platform/rtl/SystemLibrary.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CallbackBoundary.h"
#include "setup/PdxSetupUnits.h"
#include "setup/main.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SearchDllsInSystemFolderOnly();
    InitializeUnits(ProgramUnits, ProgramUnitCount);
    // Nothing reaches the program block from the road: a failure here is in making the form.
    const bool ran = CallbackBoundary(
        [] {
            Application->Initialize();
            Application->SetTitle("Pondix update");
            Application->CreateForm(Form1);
            Application->Run();
            return true;
        },
        false);
    Halt(ran ? 0 : 1);
}
