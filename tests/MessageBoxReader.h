// The tests' message-box reader: finds a process's shown message box (or dialog), reads it and
// presses its buttons.
#pragma once

#include <windows.h>

#include <string>

namespace MessageBoxReader {

inline std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The shown message box (dialog class "#32770") of the process; nullptr while there is none.
// A box is shown only once its texts are set.
inline HWND ShownBoxOf(DWORD pid) {
    struct TSearch {
        DWORD Pid;
        HWND Box;
    } search{pid, nullptr};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL CALLBACK {
            auto& s = *reinterpret_cast<TSearch*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            if (owner != s.Pid || std::string(name) != "#32770" || !IsWindowVisible(window))
                return TRUE;
            s.Box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Box;
}

// The box's message: its first static control with text (the icon is one without).
inline std::string BoxText(HWND box) {
    std::string text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL CALLBACK {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            auto& found = *reinterpret_cast<std::string*>(param);
            if (lstrcmpiA(name, "Static") == 0)
                found = TextOf(child);
            return found.empty();
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

inline void PressOk(HWND box) {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(box, IDOK)));
}

struct TBox {
    std::string Caption;
    std::string Text;
};

// Answers the first message box this process shows; to be run on another thread, since the
// box's own thread is inside its modal loop. Gives up after 30 s.
inline TBox AnswerOwnBox() {
    HWND box = nullptr;
    for (DWORD start = GetTickCount(); !(box = ShownBoxOf(GetCurrentProcessId())); Sleep(20))
        if (GetTickCount() - start > 30000)
            return {"<no box within 30 s>", ""};
    const TBox answer{TextOf(box), BoxText(box)};
    PressOk(box);
    return answer;
}

// Waits until the process shows a box. A window cannot be waited on: looks again every 20 ms;
// nullptr when the process ends first or no box is shown within bound ms.
inline HWND AwaitShownBox(HANDLE process, DWORD pid, DWORD bound) {
    for (const DWORD start = GetTickCount(); GetTickCount() - start <= bound;) {
        if (HWND box = ShownBoxOf(pid))
            return box;
        if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

// The box's first control of the class whose text is the given one (any text when empty).
inline HWND ControlOf(HWND box, const std::string& className, const std::string& text = "") {
    struct TSearch {
        const std::string& ClassName;
        const std::string& Text;
        HWND Found;
    } search{className, text, nullptr};
    EnumChildWindows(
        box,
        [](HWND child, LPARAM param) -> BOOL CALLBACK {
            auto& s = *reinterpret_cast<TSearch*>(param);
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, s.ClassName.c_str()) == 0 && (s.Text.empty() || TextOf(child) == s.Text))
                s.Found = child;
            return s.Found == nullptr;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Presses the box's button with that text; false when the box has none.
inline bool PressButton(HWND box, const std::string& text) {
    const HWND button = ControlOf(box, "Button", text);
    if (button)
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), LPARAM(button));
    return button != nullptr;
}

// The text of a control that keeps its own (an edit control), asked of the thread that owns it,
// which may be in another process; "" when it does not answer within 10 s.
inline std::string ControlText(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length))
        return {};
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXT, text.size(), LPARAM(text.data()), SMTO_ABORTIFHUNG, 10000, &copied))
        return {};
    text.resize(copied);
    return text;
}

} // namespace MessageBoxReader
