// The setup's additions to the logging facility: the plain-log test at its start-up and the
// scrambling of every message's text and details.
#pragma once

#include "platform/logging/CodeSiteMessage.h"

#include <string>

// Whether log texts go out plain: False until the unit starts, then ReadPlainLogFlag's answer.
extern bool LogTextPlain;

// True when "DBNumber" under HKEY_LOCAL_MACHINE "SOFTWARE\Halvex\DatabaseType" is a REG_DWORD
// equal to PlainLogNumber; False for anything else and whatever goes wrong on the way.
bool ReadPlainLogFlag();

// Text when LogTextPlain is set, else ScrambleText(Text).
std::string ProtectLogText(const std::string& Text);

// The facility's text protection: the message text unless it is one of the facility's
// destination texts (exactly "Viewer", or beginning "File[Path=" or "Viewer,File[Path="),
// and the details text always, through ProtectLogText.
void ProtectMessageTexts(TCodeSiteMessage& Message);

namespace LogTextProtection {
// Starts the logging facility with the two additions; its last step sets LogTextPlain.
void Initialize();
// Ends the logging facility.
void Finalize();
} // namespace LogTextProtection
