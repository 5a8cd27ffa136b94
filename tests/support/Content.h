// Deterministic file contents of three kinds, the same for every seed on every run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

// Bytes that do not compress (like an archive of compressed data).
inline std::string Noise(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}

// Text of words and lines that compresses as documents and sources do.
inline std::string Text(size_t size, uint32_t seed) {
    static const char* const words[] = {
        "update", "install", "folder", "version", "archive", "file", "setup", "the", "of", "and", "a", "to",
        "is", "registry", "value", "extract", "volume", "disk", "header", "stream", "Pondix", "number", "for",
        "with", "database", "table", "index", "record", "field", "query", "report", "begin", "end", "if",
        "then", "else", "procedure", "function", "integer", "string", "result", "=", ":=", ";", "(", ")"};
    std::mt19937 random(seed);
    std::geometric_distribution<int> rank(0.12);
    std::string text;
    text.reserve(size + 16);
    int column = 0;
    while (text.size() < size) {
        const char* word = words[std::min<size_t>(size_t(rank(random)), std::size(words) - 1)];
        text += word;
        column += int(std::char_traits<char>::length(word)) + 1;
        if (column > 60 + int(random() % 20)) {
            text += "\r\n";
            column = 0;
        } else {
            text += ' ';
        }
        if (random() % 97 == 0)
            text += std::to_string(random() % 100000);
    }
    text.resize(size);
    return text;
}

// Bytes as in programs and data files: short random runs with repeats of what came before.
inline std::string Program(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes;
    bytes.reserve(size + 128);
    while (bytes.size() < size) {
        if (bytes.size() > 4096 && random() % 3 != 0) {
            const size_t length = 8 + random() % 120, from = bytes.size() - 1 - random() % 4000;
            for (size_t i = 0; i < length; ++i)
                bytes += bytes[from + i];
        } else {
            for (size_t i = 0, length = 4 + random() % 60; i < length; ++i)
                bytes += char(random() % (random() % 2 ? 256 : 16));
        }
    }
    bytes.resize(size);
    return bytes;
}
