/*
 * Builds a dialog template in memory and runs it as a modal dialog. Show gathers references to its
 * arguments in a TState on its own stack and passes the address as the creation parameter. On
 * WM_INITDIALOG that address is stored in the window, and later button clicks read it back from
 * there. The report's edit control starts hidden, and ShowReport enlarges the dialog and reveals
 * it on request.
 */
#include "platform/crashreport/CrashDialog.h"

#include <windows.h>

#include <vector>

namespace CrashDialog {

namespace {

enum : WORD { IconId = 100, TextId, MailId, ShowId, ReportId };

// In dialog units: the dialog without the report, and with it.
constexpr short Width = 280;
constexpr short ShortHeight = 88;
// The report control starts at 88, just where the short dialog ends, and is 150 high, so it ends
// at 238 and leaves a margin of 8.
constexpr short TallHeight = 246;

// Holds references only, so it is valid just as long as the arguments of Show, which outlast the
// modal call.
struct TState {
    const std::string& Caption;
    const std::string& Text;
    const std::string& Report;
    const std::function<void(THandle)>& OnMail;
};

// A dialog template in memory: the header, then one item for each control, each on a
// four-byte boundary.
class TTemplate {
public:
    // The words must come in exactly this order, as the dialog manager reads them by position. The
    // font size and face name belong here only because the style has DS_SETFONT.
    TTemplate(DWORD style, short width, short height) {
        Add(style);
        Add(DWORD(0));
        // An index rather than a pointer, since the vector may move as it grows. The two DWORDs
        // before it take four words, so it is 4.
        FCountAt = FWords.size();
        FWords.push_back(0);
        AddBounds(0, 0, width, height);
        FWords.push_back(0); // no menu
        FWords.push_back(0); // the dialog class
        AddText("");         // the caption, set when shown
        FWords.push_back(8);
        AddText("MS Shell Dlg");
    }

    void AddItem(WORD id, WORD classAtom, DWORD style, short x, short y, short width, short height,
                 const char* text) {
        // An odd count of words ends two bytes off a DWORD boundary. The header takes 26 words, so
        // the first item needs no padding; that item takes 13, which makes 39, so the second gets
        // one.
        if (FWords.size() % 2)
            FWords.push_back(0);
        Add(style | WS_CHILD);
        Add(DWORD(0));
        AddBounds(x, y, width, height);
        FWords.push_back(id);
        // Says that the next word is a predefined class atom and not the first character of a
        // class name.
        FWords.push_back(0xFFFF);
        FWords.push_back(classAtom);
        AddText(text);
        FWords.push_back(0); // no creation data
        // Keeps the header's item count in step with the items really added.
        ++FWords[FCountAt];
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(FWords.data()); }

private:
    // Low word first, which is how a DWORD lies in memory on Windows.
    void Add(DWORD value) {
        FWords.push_back(LOWORD(value));
        FWords.push_back(HIWORD(value));
    }
    void AddBounds(short x, short y, short width, short height) {
        for (short value : {x, y, width, height})
            FWords.push_back(WORD(value));
    }
    // The texts of the template are plain ASCII.
    void AddText(const char* text) {
        for (; *text; ++text)
            FWords.push_back(WORD(static_cast<unsigned char>(*text)));
        FWords.push_back(0);
    }

    // Words, which keeps the template's two-byte alignment; DWORD alignment comes from the heap.
    std::vector<WORD> FWords;
    size_t FCountAt = 0;
};

TTemplate MakeTemplate() {
    constexpr WORD Button = 0x0080, Edit = 0x0081, Static = 0x0082;
    TTemplate dialog(DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     Width, ShortHeight);
    dialog.AddItem(IconId, Static, WS_VISIBLE | SS_ICON, 10, 10, 20, 20, "");
    dialog.AddItem(TextId, Static, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 40, 10, 230, 50, "");
    dialog.AddItem(MailId, Button, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 66, 80, 14, "mail bug report");
    dialog.AddItem(ShowId, Button, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 100, 66, 80, 14, "show bug report");
    dialog.AddItem(IDOK, Button, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 190, 66, 80, 14, "continue application");
    // Without WS_VISIBLE, so it stays hidden until ShowReport; its text is set only then.
    dialog.AddItem(ReportId, Edit,
                   WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                   10, 88, 260, 150, "");
    return dialog;
}

void Initialize(HWND dialog, const TState& state) {
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    SetWindowTextA(dialog, state.Caption.c_str());
    SetDlgItemTextA(dialog, TextId, state.Text.c_str());
    SendDlgItemMessageA(dialog, IconId, STM_SETICON, WPARAM(LoadIconA(nullptr, MAKEINTRESOURCEA(32513))), 0); // IDI_HAND
    SendDlgItemMessageA(dialog, ReportId, WM_SETFONT, WPARAM(GetStockObject(ANSI_FIXED_FONT)), FALSE);
}

// Once the report is visible, a further click changes nothing, so the dialog grows only once.
void ShowReport(HWND dialog, const TState& state) {
    const HWND report = GetDlgItem(dialog, ReportId);
    if (IsWindowVisible(report))
        return;
    RECT window, client, tall{0, 0, Width, TallHeight};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    MapDialogRect(dialog, &tall);
    // The window's height less its client height is what caption and frame take; the new client
    // height is added to that. With a window of 200 pixels, a client area of 170 and a tall height
    // of 400, the result is 430.
    SetWindowPos(dialog, nullptr, 0, 0, window.right - window.left,
                 (window.bottom - window.top) - client.bottom + tall.bottom, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowTextA(report, state.Report.c_str());
    ShowWindow(report, SW_SHOW);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Nothing may unwind into the dialog manager. The callback boundary is no help here: it
    // hands to the application's exception handling, which is this reporter.
    try {
        if (msg == WM_INITDIALOG) {
            Initialize(dialog, *reinterpret_cast<const TState*>(lParam));
            return TRUE;
        }
        // Messages can arrive before WM_INITDIALOG, when no state is stored yet, so the state is
        // read only past this test.
        if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
            return FALSE;
        const auto& state = *reinterpret_cast<const TState*>(GetWindowLongPtrA(dialog, DWLP_USER));
        switch (LOWORD(wParam)) {
        case IDOK:
        // The close box and the Esc key arrive as this command, with the same zero high word as a
        // button click.
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case MailId:
            state.OnMail(dialog);
            return TRUE;
        case ShowId:
            ShowReport(dialog, state);
            return TRUE;
        }
    } catch (...) {
    }
    return FALSE;
}

} // namespace

void Show(const std::string& caption, const std::string& text, const std::string& report,
          const std::function<void(THandle dialog)>& onMail) {
    const TState state{caption, text, report, onMail};
    // Kept in a local because Get returns a pointer into its vector, which must stay alive while
    // the dialog is created.
    const TTemplate dialog = MakeTemplate();
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialog.Get(), nullptr, DialogProc,
                            reinterpret_cast<LPARAM>(&state));
}

} // namespace CrashDialog
