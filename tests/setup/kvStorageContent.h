// Deterministic file contents for the store's tests and benchmark: noise that does not
// compress (like an archive of compressed data), text that does, and a program-like mix.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>

inline std::string Noise(size_t size, uint32_t seed) {
    std::string s(size, '\0');
    for (char& c : s) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return s;
}

inline std::string Text(size_t size, uint32_t seed) {
    static const char* words[] = {"mov ", "push ", "call ", "ret\r\n", "TForm1", "Pondix ", "update ",
                                  "\x8B\x45\xF8", "\x89\x45\xFC", "record ", "database ", "version "};
    std::string s;
    while (s.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        s += words[(seed >> 16) % std::size(words)];
    }
    s.resize(size);
    return s;
}

// Blocks of text, noise and zeros, as code, resources and padding alternate in a program.
inline std::string Program(size_t size, uint32_t seed) {
    std::string s;
    for (; s.size() < size; seed += 2)
        s += Text(24 * 1024, seed) + Noise(20 * 1024, seed + 1) + std::string(4 * 1024, '\0');
    s.resize(size);
    return s;
}
