/*
 * Builds a message from a caller's texts, the logger's category and the manager's process details,
 * and passes it to a connection. Send only checks the switch; DeliverMessage does the work and
 * turns the switch off when delivery fails, so later calls to Send end at once.
 */
#include "platform/logging/CodeSiteLogger.h"

#include "platform/logging/CodeSiteLogging.h"
#include "platform/rtl/DateUtils.h"

namespace {

constexpr size_t MaxNameLength = 40;

bool IsFacilityMessage(Integer msgType) {
    return msgType >= 90 && msgType <= 99;
}

} // namespace

TCodeSiteLogger::TCodeSiteLogger(TComponent* Owner) : TComponent(Owner) {}

bool TCodeSiteLogger::Send(Integer MsgType, const std::string& Msg, const std::string& Details,
                           const std::string& TypeName) {
    return FEnabled && DeliverMessage(MsgType, Msg, Details, TypeName);
}

bool TCodeSiteLogger::DeliverMessage(Integer MsgType, const std::string& Msg, const std::string& Details,
                                     const std::string& TypeName) {
    // Taken first, so time spent in the handler or the text protection does not shift the stamp.
    const TDateTime started = Now();
    if (FOnSendMsg && !IsFacilityMessage(MsgType)) {
        bool handled = true;
        FOnSendMsg(this, TCodeSiteMsgData{MsgType, Msg, Details, TypeName}, handled);
        // A message stopped by the handler also answers False but leaves the logger enabled.
        if (handled)
            return false;
    }
    TCodeSiteMessage message;
    message.MsgType = MsgType;
    message.Msg = Msg;
    message.Details = Details;
    TCodeSiteConnection* connection = FConnection.get();
    if (CodeSiteManager) {
        // Runs before the other fields are set, so of its changes only those to the type, text and
        // details last.
        if (const TCodeSiteTextProtection& protect = CodeSiteManager->TextProtection())
            protect(message);
        message.ProcessName = CodeSiteManager->ProcessName();
        message.ProcessId = CodeSiteManager->ProcessId();
        if (!connection)
            connection = &CodeSiteManager->Connection();
    }
    message.TimeStamp = started;
    message.TypeName = TypeName.substr(0, MaxNameLength);
    message.Category = FCategory.substr(0, MaxNameLength);
    message.CategoryColor = FCategoryColor;
    message.CategoryFontColor = FCategoryFontColor;
    const bool delivered = connection && connection->Send(message);
    // Having no connection at all counts as a failure too; SetEnabled(true) switches the logger on
    // again.
    if (!delivered)
        FEnabled = false;
    return delivered;
}
