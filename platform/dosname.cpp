// The case rule of DOS names.
#include "platform/dosname.h"

namespace platform {

// Names are folded or compared byte by byte through the header's one-character AsciiLower, so the
// locale plays no part.
std::string AsciiLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = AsciiLower(c);
    return lowered;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    }
    return true;
}

bool LessIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Where char is signed, 0x80 would count as -128 and sort before "a" without this cast.
        const auto x = static_cast<unsigned char>(AsciiLower(a[i]));
        const auto y = static_cast<unsigned char>(AsciiLower(b[i]));
        if (x != y) return x < y;
    }
    // With the shared part equal the shorter name comes first: "AB" before "abc", but neither of
    // "AB" and "ab".
    return a.size() < b.size();
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    // The size test must come first: a longer tail would wrap the subtraction and make substr
    // throw.
    return text.size() >= tail.size() &&
           EqualIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace platform
