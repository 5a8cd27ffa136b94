/*
 * Turns a destination text into a list of destinations and hands each message to them as one
 * tab-separated line. The text is parsed when it is set; Send walks the parsed list and does not
 * look at the text again. Send builds the line once, so the debugger output and the files get the
 * same bytes. A file is opened anew for every message.
 */
#include "platform/logging/CodeSiteConnection.h"

#include "platform/rtl/DateUtils.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Handles.h"
#include "platform/rtl/Strings.h"

#include <windows.h>

namespace {

// The closing bracket of the bracket opened at Open: the first "]" followed by nothing but
// blanks up to a comma or the end; npos when there is none.
size_t ClosingBracket(const std::string& text, size_t open) {
    // A "]" inside a path is passed over as long as something other than a blank or a comma
    // follows it: in "File[Path=a]b.log]" the first "]" is followed by "b", so the last one is
    // taken.
    for (size_t i = text.find(']', open); i != std::string::npos; i = text.find(']', i + 1)) {
        const size_t next = text.find_first_not_of(' ', i + 1);
        if (next == std::string::npos || text[next] == ',')
            return i;
    }
    return std::string::npos;
}

[[noreturn]] void InvalidDestination(const std::string& item) {
    throw ECodeSiteException("Invalid log destination \"" + item + "\"");
}

// A text of a line field: the line stays one line and its tabs stay field separators.
std::string Escaped(const std::string& text) {
    // The backslash is doubled too, so that a reader can tell a tab, written \t, from a backslash
    // and a "t" in the text, written \\t.
    std::string result;
    for (char c : text) {
        switch (c) {
        case '\\': result += "\\\\"; break;
        case '\t': result += "\\t"; break;
        case '\r': result += "\\r"; break;
        case '\n': result += "\\n"; break;
        default: result += c;
        }
    }
    return result;
}

std::string TimeStampText(TDateTime timeStamp) {
    Word year, month, day, hour, min, sec, msec;
    DecodeDateTime(timeStamp, year, month, day, hour, min, sec, msec);
    return Format("%.4d-%.2d-%.2d %.2d:%.2d:%.2d.%.3d", {year, month, day, hour, min, sec, msec});
}

std::string LineOf(const TCodeSiteMessage& m) {
    return TimeStampText(m.TimeStamp) + "\t" + Escaped(m.ProcessName) + "\t" + IntToStr(m.ProcessId) + "\t" +
           IntToStr(m.MsgType) + "\t" + Escaped(m.Category) + "\t" + Escaped(m.TypeName) + "\t" + Escaped(m.Msg) +
           "\t" + Escaped(m.Details) + "\r\n";
}

// Appends in one write, so lines of several writers to the same file do not mix.
bool AppendToFile(const std::string& path, const std::string& line) {
    // FILE_APPEND_DATA without general write access makes the system put each write at the current
    // end of the file, even when another writer has lengthened it since the opening. A missing
    // file is created.
    const TFileHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // A write that takes only part of the line counts as a failure.
    return file && WriteFile(file.Get(), line.data(), DWORD(line.size()), &written, nullptr) && written == line.size();
}

} // namespace

TCodeSiteConnection::TCodeSiteConnection(const std::string& DestinationText) {
    SetDestinationText(DestinationText);
}

void TCodeSiteConnection::SetDestinationText(const std::string& Value) {
    // Parsing comes first because it may raise: neither member has changed by then, so the text
    // and the list still belong together.
    FDestinations = ParseDestinations(Value);
    FDestinationText = Value;
}

std::vector<TCodeSiteConnection::TDestination> TCodeSiteConnection::ParseDestinations(const std::string& Text) {
    std::vector<TDestination> result;
    size_t pos = 0;
    for (;;) {
        // In "Viewer, File[Path=a,b.log]" the first stop is the comma at 6, which ends "Viewer";
        // the next is the bracket at 12, after the name "File". The search for the next comma then
        // starts at the closing bracket, so the one in the path does not split the item.
        const size_t stop = Text.find_first_of("[,", pos);
        const std::string name = TrimSpaces(Text.substr(pos, stop - pos));
        size_t end = stop;
        if (stop != std::string::npos && Text[stop] == '[') {
            const size_t close = ClosingBracket(Text, stop);
            if (close == std::string::npos)
                InvalidDestination(TrimSpaces(Text.substr(pos)));
            end = Text.find(',', close);
            const std::string item = TrimSpaces(Text.substr(pos, end - pos));
            const std::string parameter = Text.substr(stop + 1, close - stop - 1);
            const std::string key = "Path=";
            // The length test refuses "Path=" with nothing after it, and the name test refuses a
            // bracket after any other name, as in "Viewer[x]".
            if (CompareText(name, "File") != 0 || parameter.size() <= key.size() ||
                CompareText(parameter.substr(0, key.size()), key) != 0)
                InvalidDestination(item);
            result.push_back({true, parameter.substr(key.size())});
        } else if (CompareText(name, "Viewer") == 0) {
            result.push_back({false, ""});
        } else if (!name.empty()) {
            // An empty name is passed over, so "", a doubled comma and a trailing comma are no
            // errors.
            InvalidDestination(name);
        }
        if (end == std::string::npos)
            return result;
        pos = end + 1;
    }
}

bool TCodeSiteConnection::Send(const TCodeSiteMessage& Message) {
    const std::string line = LineOf(Message);
    bool delivered = true;
    for (const TDestination& destination : FDestinations) {
        // The append stands before "&& delivered" so that a file that failed does not keep the
        // line from the files after it. The debugger output reports no result and cannot make the
        // answer False; with no destinations the answer is True.
        if (destination.IsFile)
            delivered = AppendToFile(destination.Path, line) && delivered;
        else
            OutputDebugStringA(line.c_str());
    }
    return delivered;
}
