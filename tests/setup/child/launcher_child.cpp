// A child for the launcher's tests, steered by its command line:
//   exit CODE              ends with CODE
//   write COUNT            writes COUNT bytes (byte i is i mod 251) to standard output;
//                          gives up after 90 s, should nobody read them
//   sleep SECONDS PIDFILE  writes its process id into PIDFILE, then runs for SECONDS
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

DWORD WINAPI GiveUp(void*) {
    Sleep(90000);
    ExitProcess(4);
}

int Write(unsigned long count) {
    CloseHandle(CreateThread(nullptr, 0, GiveUp, nullptr, 0, nullptr));
    std::vector<char> bytes(count);
    for (unsigned long i = 0; i < count; ++i)
        bytes[i] = char(i % 251);
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    for (unsigned long done = 0; done < count;) {
        DWORD written = 0;
        if (!WriteFile(out, bytes.data() + done, count - done, &written, nullptr))
            return 3;
        done += written;
    }
    return 0;
}

int SleepFor(unsigned long seconds, const char* pidFile) {
    const HANDLE file = CreateFileA(pidFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    const std::string pid = std::to_string(GetCurrentProcessId());
    DWORD written = 0;
    WriteFile(file, pid.data(), DWORD(pid.size()), &written, nullptr);
    CloseHandle(file);
    Sleep(seconds * 1000);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "exit" && argc == 3)
        return int(std::strtoul(argv[2], nullptr, 10));
    if (command == "write" && argc == 3)
        return Write(std::strtoul(argv[2], nullptr, 10));
    if (command == "sleep" && argc == 4)
        return SleepFor(std::strtoul(argv[2], nullptr, 10), argv[3]);
    return 100; // not a command of ours
}
