// The case rule of DOS names: only the ASCII letters A-Z and a-z have case. Every other byte
// (digits, punctuation, the code page 437 letters above 0x7F) matches only itself, so a name
// found on disk, a program on PATH and an entry of an archive are matched by one rule.
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Text with its ASCII capitals made small.
std::string AsciiLower(std::string_view text);

// Whether A and B are the same name ignoring ASCII case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// Whether A sorts before B ignoring ASCII case, bytes compared as unsigned (so names that
// differ only in case are neither before nor after each other).
bool LessIgnoringCase(std::string_view a, std::string_view b);

// Whether Text ends with Tail ignoring ASCII case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

}  // namespace platform
