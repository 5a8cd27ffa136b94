// The crash reporter's dialog: what went wrong, and the buttons "mail bug report",
// "show bug report" and "continue application".
#pragma once

#include "platform/rtl/Types.h"

#include <functional>
#include <string>

namespace CrashDialog {

// Shows the dialog on the calling thread, owned by no window, until "continue application" or
// its close box ends it. "show bug report" shows the report in the dialog; "mail bug report"
// calls onMail with the dialog's window.
void Show(const std::string& caption, const std::string& text, const std::string& report,
          const std::function<void(THandle dialog)>& onMail);

} // namespace CrashDialog
