// Mailing a bug report: through Simple MAPI when a mail client offers it, else by a mailto link.
#pragma once

#include "platform/rtl/Types.h"

#include <functional>
#include <string>

namespace ReportMail {

// Hands the mail to the user's mail program, which lets the user check and send it; the
// recipient may be empty. owner is the window the mail program's dialog belongs to. False
// when no way to a mail program worked.
bool Send(THandle owner, const std::string& recipient, const std::string& subject, const std::string& body);

// Opens a mailto link for the mail: recipient, subject and body percent-encoded as UTF-8, the
// body cut so that the whole link stays within what mail programs take. False when the link
// could not be opened.
bool SendByLink(const std::string& recipient, const std::string& subject, const std::string& body);

// What opens a mailto link, answering whether it could: the shell by default. A test takes the
// link here.
using TLinkOpener = std::function<bool(const std::string& link)>;
void SetLinkOpener(TLinkOpener opener);

} // namespace ReportMail
