// Reading back a log file that the logging facility's file destination wrote.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The fields of a line, in their order.
enum TLogField { lfTimeStamp, lfProcessName, lfProcessId, lfMsgType, lfCategory, lfTypeName, lfMsg, lfDetails };

// The whole file; "" when there is none.
inline std::string FileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Every line, ended by CR LF, split at its tabs, with \\, \t, \r and \n written back.
inline std::vector<std::vector<std::string>> LogLines(const std::string& path) {
    std::vector<std::vector<std::string>> lines;
    const std::string content = FileContent(path);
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
