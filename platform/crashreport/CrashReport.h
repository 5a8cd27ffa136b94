// The crash reporter. Installed, it takes the exceptions that reach the application's exception
// handling and the structured exceptions that nothing handles, on any thread. On its own thread
// it pauses every other thread, appends a bug report to the report file beside the program and
// shows its dialog, from which the report can be mailed. An exception that reached the
// application's handling goes on after the dialog; after any other the program ends with the
// exception's code.
#pragma once

namespace CrashReport {

// Installs the reporter with the build's settings (report file name, its size limit, the mail
// recipient) and starts its exception-handling thread.
void Initialize();
// Takes the reporter out again and ends its thread.
void Finalize();

} // namespace CrashReport
