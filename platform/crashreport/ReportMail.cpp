/*
 * Hands a mail to the user's mail program in one of two ways. Send first tries MAPI, which gets
 * the whole body, and falls back to a mailto link, whose texts are encoded and cut to the room
 * left. The link goes to an opener kept in one shared function object, which SetLinkOpener can
 * replace.
 */
#include "platform/crashreport/ReportMail.h"

#include "platform/rtl/Handles.h"
#include "platform/rtl/SystemLibrary.h"

#include <windows.h>
#include <mapi.h>
#include <shellapi.h>

#include <cstring>
#include <type_traits>

namespace ReportMail {

namespace {

// Longer links are cut off or refused by some mail programs and by the shell.
constexpr size_t MaxLinkLength = 2000;

bool OpenWithShell(const std::string& link) {
    // ShellExecuteA reports success by a value above 32; smaller ones are error codes.
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

// Made on first use and returned by reference, so SetLinkOpener assigns to the same object that
// SendByLink calls.
TLinkOpener& LinkOpener() {
    static TLinkOpener opener = OpenWithShell;
    return opener;
}

std::string Utf8(const std::string& ansi) {
    if (ansi.empty())
        return {};
    std::wstring wide(ansi.size(), L'\0');
    // The buffer has one wide character for each input byte; a double-byte character needs fewer,
    // so the string is shrunk to the count returned.
    wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), wide.data(), int(wide.size())));
    // The first call only measures, the second fills a string of that length.
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

bool Unreserved(unsigned char c, const char* alsoKept) {
    // The test for zero comes first because strchr also finds the terminating null, which would
    // let a zero byte through unencoded.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || (c && std::strchr(alsoKept, c));
}

// The text percent-encoded as UTF-8, whole characters only and at most room long.
std::string Encoded(const std::string& ansi, size_t room, const char* alsoKept) {
    static const char digits[] = "0123456789ABCDEF";
    const std::string utf8 = Utf8(ansi);
    std::string encoded;
    for (size_t at = 0; at < utf8.size();) {
        // A character is its lead byte and the continuation bytes after it.
        size_t end = at + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
        std::string piece;
        for (; at < end; ++at) {
            const auto c = static_cast<unsigned char>(utf8[at]);
            if (Unreserved(c, alsoKept))
                piece += char(c);
            else
                piece += {'%', digits[c >> 4], digits[c & 15]};
        }
        // Stops at the first character that does not fit, so the result is an unbroken beginning
        // of the text. An e with acute accent is C3 A9 in UTF-8 and becomes "%C3%A9", six
        // characters; with a room of five it is left out whole.
        if (encoded.size() + piece.size() > room)
            break;
        encoded += piece;
    }
    return encoded;
}

bool MapiOffered() {
    TRegKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0, KEY_QUERY_VALUE,
                      reinterpret_cast<HKEY*>(key.Put())) != ERROR_SUCCESS)
        return false;
    char value[4] = {};
    // One byte less than the buffer, so the text ends in a zero even if the stored value has none.
    // A longer value makes the query fail and counts as not offered.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    return RegQueryValueExA(static_cast<HKEY>(key.Get()), "MAPI", nullptr, &type, reinterpret_cast<BYTE*>(value),
                            &size) == ERROR_SUCCESS &&
           type == REG_SZ && std::string(value) == "1";
}

bool SendByMapi(THandle owner, const std::string& recipient, const std::string& subject, const std::string& body) {
    if (!MapiOffered())
        return false;
    // From the system folder: a mapi32.dll beside the program must never be the one loaded.
    const auto sendMail = SystemFunction<std::remove_pointer_t<LPMAPISENDMAIL>>("mapi32.dll", "MAPISendMail");
    if (!sendMail)
        return false;
    // Copies, because the MAPI structures take pointers to non-const characters; they must live
    // until sendMail returns.
    std::string name = recipient, address = "SMTP:" + recipient, subjectText = subject, bodyText = body;
    MapiRecipDesc to{};
    to.ulRecipClass = MAPI_TO;
    to.lpszName = name.data();
    to.lpszAddress = address.data();
    MapiMessage message{};
    message.lpszSubject = subjectText.data();
    message.lpszNoteText = bodyText.data();
    // With no recipient the count is zero and the descriptor is not used, leaving the address to
    // the user.
    message.nRecipCount = recipient.empty() ? 0 : 1;
    message.lpRecips = &to;
    const ULONG answer =
        sendMail(0, reinterpret_cast<ULONG_PTR>(owner), &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
    // A user who cancels has already seen the mail, so this counts as done and Send does not open
    // a link as well.
    return answer == SUCCESS_SUCCESS || answer == MAPI_USER_ABORT;
}

} // namespace

bool Send(THandle owner, const std::string& recipient, const std::string& subject, const std::string& body) {
    return SendByMapi(owner, recipient, subject, body) || SendByLink(recipient, subject, body);
}

bool SendByLink(const std::string& recipient, const std::string& subject, const std::string& body) {
    std::string link = "mailto:";
    const auto add = [&link](const std::string& text, const char* alsoKept) {
        // The room is what the link has left: "mailto:", a recipient of 5 characters and
        // "?subject=" make 21, leaving 1979 for the subject. The zero keeps the unsigned
        // subtraction from wrapping once the limit is reached.
        link += Encoded(text, link.size() < MaxLinkLength ? MaxLinkLength - link.size() : 0, alsoKept);
    };
    // The at sign stays readable in the address. In subject and body it is encoded, as is "&",
    // which would otherwise end the field.
    add(recipient, "@");
    link += "?subject=";
    add(subject, "");
    link += "&body=";
    add(body, "");
    return LinkOpener()(link);
}

void SetLinkOpener(TLinkOpener opener) {
    // An empty opener restores the shell, so LinkOpener never holds a function that cannot be
    // called.
    LinkOpener() = opener ? std::move(opener) : TLinkOpener(OpenWithShell);
}

} // namespace ReportMail
