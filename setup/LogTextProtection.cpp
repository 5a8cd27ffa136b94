/*
 * Gives the logging facility two callbacks: one reads the registry flag that decides whether logs
 * stay plain, the other scrambles message texts and details unless that flag is set. A destination
 * text passes unchanged, though the details beside it are still protected.
 */
#include "setup/LogTextProtection.h"

#include "platform/logging/CodeSiteLogging.h"
#include "platform/rtl/Registry.h"
#include "setup/HXStrUtils.h"

#include <Settings.h>

#include <windows.h>

bool LogTextPlain = false;

namespace {

// The comparison is case-sensitive, so "viewer" counts as an ordinary text.
bool IsDestinationText(const std::string& msg) {
    return msg == "Viewer" || msg.starts_with("File[Path=") || msg.starts_with("Viewer,File[Path=");
}

} // namespace

bool ReadPlainLogFlag() {
    try {
        TRegistry registry;
        registry.SetRootKey(HKEY_LOCAL_MACHINE);
        // The && keeps the value from being read when the key could not be opened.
        return registry.OpenKeyReadOnly("SOFTWARE\\Halvex\\DatabaseType") &&
               registry.ReadInteger("DBNumber") == PlainLogNumber;
    } catch (...) {
        // A value that cannot be read leaves the texts scrambled; nothing is reported.
        return false;
    }
}

std::string ProtectLogText(const std::string& Text) {
    return LogTextPlain ? Text : ScrambleText(Text);
}

void ProtectMessageTexts(TCodeSiteMessage& Message) {
    if (!IsDestinationText(Message.Msg))
        Message.Msg = ProtectLogText(Message.Msg);
    Message.Details = ProtectLogText(Message.Details);
}

namespace LogTextProtection {

void Initialize() {
    CodeSiteLogging::Initialize({[] { LogTextPlain = ReadPlainLogFlag(); }, ProtectMessageTexts});
}

void Finalize() {
    CodeSiteLogging::Finalize();
}

} // namespace LogTextProtection
