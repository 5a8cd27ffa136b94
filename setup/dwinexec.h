// The process launcher: starts a command line and waits for its end while the calling
// thread's messages go on being served.
#pragma once

#include "setup/dExcept.h"

#include <string>

// A launcher failure; it never leaves the launcher as such (see ExecuteAndWaitExtE).
class EExecute : public EhxInOutError {
public:
    using EhxInOutError::EhxInOutError;
};

// Starts CmdLine (the system takes the program from it, so a path with blanks is quoted)
// with ShowCmd (0 to 65535) and returns once the process has ended; its exit code is not
// answered. Running is True for the length of the call. With Timeout above 0 the call gives
// up after that many seconds and leaves the child running. With Output, the child's standard
// output goes through a pipe and its first 32768 bytes end up in *Output.
// While waiting, the thread's messages are dispatched and the application's message
// processing runs; a quit message taken here ends the program at once with its parameter.
// Every failure leaves as an EhxInOutError with Where "ExecuteAndWaitExtE()" and the
// message of what failed.
void ExecuteAndWaitExtE(bool& Running, const std::string& CmdLine, Integer ShowCmd,
                        Integer Timeout, std::string* Output);

// ExecuteAndWaitExtE without Output.
void ExecuteAndWaitE(bool& Running, const std::string& CmdLine, Integer ShowCmd, Integer Timeout);
