// The readable sources of the shipped data files: a line split into words (a double-quoted
// text is one word, kept with its leading quote so that it can be told from a number), and
// every mistake reported with its file and line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace sourcetext {

// Where in the source a line comes from.
struct Source {
    std::string path;
    int line = 0;
};

[[noreturn]] inline void Fail(const Source& src, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", src.path.c_str(), src.line, why.c_str());
    std::exit(1);
}

inline std::vector<std::string> Words(const Source& src, const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) Fail(src, "text without its closing quote");
            words.push_back(line.substr(i, close - i));
            i = close + 1;
            continue;
        }
        const size_t end = line.find_first_of(" \t\r", i);
        words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? line.size() : end;
    }
    return words;
}

// A number word (decimal, or 0x hexadecimal) from Low to High.
inline int Number(const Source& src, const std::string& word, int low, int high) {
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 0);
    if (word.empty() || *end != 0) Fail(src, "not a number: " + word);
    if (v < low || v > high) {
        Fail(src, word + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    }
    return static_cast<int>(v);
}

}  // namespace sourcetext
