// The tests' message-box reader: finds a process's shown message box, reads it and presses OK.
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

} // namespace MessageBoxReader
