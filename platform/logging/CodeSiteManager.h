// TCodeSiteManager: what all loggers of the process share: the default connection, the
// sender's details and the text protection a program adds.
#pragma once

#include "platform/logging/CodeSiteConnection.h"
#include "platform/logging/CodeSiteMessage.h"

#include <functional>
#include <memory>
#include <string>

// Rewrites a message's text and details once it holds the caller's texts, before the rest of
// it is filled in and it is handed on.
using TCodeSiteTextProtection = std::function<void(TCodeSiteMessage& Message)>;

class TCodeSiteManager : public TObject {
public:
    // The connection delivers to "Viewer"; the sender is this process.
    explicit TCodeSiteManager(TCodeSiteTextProtection TextProtection);

    TCodeSiteConnection& Connection() { return *FConnection; }
    const std::string& ProcessName() const { return FProcessName; }
    Cardinal ProcessId() const { return FProcessId; }
    const TCodeSiteTextProtection& TextProtection() const { return FTextProtection; }

private:
    std::unique_ptr<TCodeSiteConnection> FConnection;
    std::string FProcessName;
    Cardinal FProcessId;
    TCodeSiteTextProtection FTextProtection;
};
