// A log file of the logging facility's file destination in the temporary folder, removed when
// the test ends, and read back as lines of unescaped fields.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class TScratchLogFile {
public:
    explicit TScratchLogFile(const std::string& name) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        FPath = std::string(temp) + name + "_" + std::to_string(GetCurrentProcessId()) + ".log";
        DeleteFileA(FPath.c_str());
    }
    ~TScratchLogFile() { DeleteFileA(FPath.c_str()); }
    TScratchLogFile(const TScratchLogFile&) = delete;
    TScratchLogFile& operator=(const TScratchLogFile&) = delete;

    const std::string& Path() const { return FPath; }

    std::string Content() const {
        std::ifstream in(FPath, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Every line, ended by CR LF, split at its tabs, with \\, \t, \r and \n written back.
    std::vector<std::vector<std::string>> Lines() const {
        std::vector<std::vector<std::string>> lines;
        const std::string content = Content();
        for (size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::vector<std::string> fields(1);
            for (size_t i = start; i < end; ++i) {
                const char c = content[i];
                if (c == '\t') {
                    fields.emplace_back();
                } else if (c == '\\' && i + 1 < end) {
                    const char e = content[++i];
                    fields.back() += e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : e;
                } else {
                    fields.back() += c;
                }
            }
            lines.push_back(fields);
        }
        return lines;
    }

private:
    std::string FPath;
};

// The fields of a line, in their order.
enum TLogField { lfTimeStamp, lfProcessName, lfProcessId, lfMsgType, lfCategory, lfTypeName, lfMsg, lfDetails };
