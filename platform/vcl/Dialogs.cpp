#include "platform/vcl/Dialogs.h"

#include <windows.h>

Integer MessageDlg(const std::string& msg, TMsgDlgType, std::initializer_list<TMsgDlgBtn>, Integer) {
    // mtError and mbOK are the only kind and button there are.
    return MessageBoxA(GetActiveWindow(), msg.c_str(), "Error", MB_OK | MB_ICONERROR) == IDOK ? mrOk : 0;
}
