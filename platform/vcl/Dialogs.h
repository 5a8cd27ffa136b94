// The class library's modal message dialog.
#pragma once

#include "platform/rtl/Types.h"

#include <initializer_list>
#include <string>

enum class TMsgDlgType { mtError };
enum class TMsgDlgBtn { mbOK };

constexpr Integer mrOk = 1;

// A modal box of the kind: mtError has the caption "Error" and the error icon; mbOK is the
// button "OK". Answers the pressed button's result. The help context is not shown.
Integer MessageDlg(const std::string& msg, TMsgDlgType dlgType, std::initializer_list<TMsgDlgBtn> buttons,
                   Integer helpCtx);
