// A whole file's bytes, for comparing what a test finds in a file; "" for a missing file.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

inline std::string FileContent(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}
