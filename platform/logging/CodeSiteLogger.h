// TCodeSiteLogger: sends log messages through its own connection or the manager's.
#pragma once

#include "platform/logging/CodeSiteConnection.h"
#include "platform/logging/CodeSiteMessage.h"
#include "platform/rtl/Component.h"
#include "platform/vcl/Graphics.h"

#include <functional>
#include <memory>
#include <string>

// Raised before a message is made; a handler that leaves Handled True (as it starts) stops
// the delivery.
using TCodeSiteSendMsgEvent = std::function<void(TObject* Sender, const TCodeSiteMsgData& MsgData, bool& Handled)>;

class TCodeSiteLogger : public TComponent {
public:
    explicit TCodeSiteLogger(TComponent* Owner);
    std::string ClassName() const override { return "TCodeSiteLogger"; }

    // A logger switched off sends nothing; the facility switches it off when its connection
    // does not take a message.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    const std::string& Category() const { return FCategory; }
    void SetCategory(const std::string& Value) { FCategory = Value; }
    TColor CategoryColor() const { return FCategoryColor; }
    void SetCategoryColor(TColor Value) { FCategoryColor = Value; }
    TColor CategoryFontColor() const { return FCategoryFontColor; }
    void SetCategoryFontColor(TColor Value) { FCategoryFontColor = Value; }
    // The logger's own connection; without one it sends through the manager's.
    TCodeSiteConnection* Connection() const { return FConnection.get(); }
    void SetConnection(std::unique_ptr<TCodeSiteConnection> Value) { FConnection = std::move(Value); }
    const TCodeSiteSendMsgEvent& OnSendMsg() const { return FOnSendMsg; }
    void SetOnSendMsg(TCodeSiteSendMsgEvent Handler) { FOnSendMsg = std::move(Handler); }

    // Sends one message while the logger is enabled; False when nothing was handed on.
    bool Send(Integer MsgType, const std::string& Msg, const std::string& Details = "",
              const std::string& TypeName = "");

    // The one operation every send ends in: raises OnSendMsg (not for the facility's own
    // message types 90 to 99), makes the message with the caller's type and text, lets the
    // manager's text protection rewrite it, adds the time stamp of the send's start, the
    // sender's details and the first 40 characters of TypeName and of the category, and hands
    // it to the connection. True when the connection took it.
    virtual bool DeliverMessage(Integer MsgType, const std::string& Msg, const std::string& Details,
                                const std::string& TypeName);

private:
    bool FEnabled = true;
    std::string FCategory;
    TColor FCategoryColor = clWindow;
    TColor FCategoryFontColor = clWindowText;
    std::unique_ptr<TCodeSiteConnection> FConnection;
    TCodeSiteSendMsgEvent FOnSendMsg;
};
