// The sample update tool: writes into "PdxUpdater report.txt" in its own folder how it was
// started and which of its payload's files lie beside it, then ends.
#include <windows.h>

#include <string>

namespace {

const char* const PayloadFiles[] = {"files.1", "PdxUpdater.exe", "PdxUpdater.QRT"};

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    char path[MAX_PATH];
    const std::string self(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    const std::string folder = self.substr(0, self.find_last_of('\\') + 1);

    std::string report = "Pondix sample update tool\r\n";
    report += "command line: " + std::string(GetCommandLineA()) + "\r\n";
    report += "folder: " + folder + "\r\n";
    for (const char* name : PayloadFiles) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (GetFileAttributesExA((folder + name).c_str(), GetFileExInfoStandard, &data))
            report += "beside it: " + std::string(name) + ", " + std::to_string(data.nFileSizeLow) + " bytes\r\n";
        else
            report += "missing: " + std::string(name) + "\r\n";
    }

    const HANDLE file = CreateFileA((folder + "PdxUpdater report.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const bool complete = WriteFile(file, report.data(), DWORD(report.size()), &written, nullptr) &&
                          written == report.size();
    CloseHandle(file);
    return complete ? 0 : 1;
}
