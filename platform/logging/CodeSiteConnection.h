// TCodeSiteConnection: hands each message to the destinations its destination text names.
#pragma once

#include "platform/logging/CodeSiteMessage.h"
#include "platform/rtl/Exception.h"

#include <string>
#include <vector>

// A destination text that names no destination the facility knows.
class ECodeSiteException : public Exception {
public:
    using Exception::Exception;
};

class TCodeSiteConnection : public TObject {
public:
    // Destinations, joined by commas, each name trimmed of blanks and matched ignoring case:
    // "Viewer" (the debugger's output) and "File[Path=<file>]" (one line a message appended to
    // the file; the path runs to the closing bracket at the end of its item and may hold commas).
    // "" names none. Raises ECodeSiteException for anything else and keeps the destinations.
    explicit TCodeSiteConnection(const std::string& DestinationText);

    const std::string& DestinationText() const { return FDestinationText; }
    void SetDestinationText(const std::string& Value);

    // Hands the message on as one line: time stamp, process name, process id, message type,
    // category, type name, message text and details, separated by tabs; in the texts a
    // backslash, tab, carriage return and line feed are written \\, \t, \r and \n.
    // True when every destination took it.
    virtual bool Send(const TCodeSiteMessage& Message);

private:
    struct TDestination {
        bool IsFile;
        std::string Path;
    };
    static std::vector<TDestination> ParseDestinations(const std::string& Text);

    std::string FDestinationText;
    std::vector<TDestination> FDestinations;
};
