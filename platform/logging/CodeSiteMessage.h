// What the logging facility delivers: the message object handed to a connection, and the
// record the send event sees.
#pragma once

#include "platform/rtl/Types.h"
#include "platform/vcl/Graphics.h"

#include <string>

struct TCodeSiteMessage {
    Integer MsgType = 0;
    std::string Msg;
    std::string Details;
    TDateTime TimeStamp = 0;
    // The sender's details, as the manager keeps them.
    std::string ProcessName;
    Cardinal ProcessId = 0;
    std::string TypeName;
    std::string Category;
    TColor CategoryColor = 0;
    TColor CategoryFontColor = 0;
};

// The texts of a send as its caller gave them.
struct TCodeSiteMsgData {
    Integer MsgType = 0;
    std::string Msg;
    std::string Details;
    std::string TypeName;
};
