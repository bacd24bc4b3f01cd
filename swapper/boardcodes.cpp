// The board packages' codes turned into ANSI.
#include "swapper/boardcodes.h"

#include <algorithm>

#include "platform/pc_text.h"

namespace {

constexpr char kEscape = 0x1b;
constexpr char kClearAnsi[] = "\x1b[2J\x1b[H";

// The colours in force: PC attribute halves, 0 to 15 each (8 and up: bright, blinking).
struct TextColours {
    int foreground = 7;
    int background = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Sgr(const TextColours& colours) {
    std::string out = "\x1b[0;";
    if (colours.foreground >= 8) out += "1;";
    if (colours.background >= 8) out += "5;";
    out += "3" + std::to_string(platform::AnsiColourOfPc(colours.foreground)) + ";4" +
           std::to_string(platform::AnsiColourOfPc(colours.background)) + "m";
    return out;
}

// Follows the SGR parameters Params (the text between ESC "[" and "m").
void FollowSgr(std::string_view params, TextColours& colours) {
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(params.find(';', start), params.size());
        int n = 0;
        for (size_t i = start; i < end && n < 1000; ++i) {
            if (!IsDigit(params[i])) {
                n = -1;
                break;
            }
            n = n * 10 + (params[i] - '0');
        }
        if (n == 0) {
            colours = TextColours{};
        } else if (n == 1) {
            colours.foreground |= 8;
        } else if (n == 5) {
            colours.background |= 8;
        } else if (n == 22) {
            colours.foreground &= 7;
        } else if (n == 25) {
            colours.background &= 7;
        } else if (n >= 30 && n <= 37) {
            colours.foreground = (colours.foreground & 8) | platform::PcColourOfAnsi(n - 30);
        } else if (n == 39) {
            colours.foreground = (colours.foreground & 8) | 7;
        } else if (n >= 40 && n <= 47) {
            colours.background = (colours.background & 8) | platform::PcColourOfAnsi(n - 40);
        } else if (n == 49) {
            colours.background &= 8;
        }
        if (end >= params.size()) return;
        start = end + 1;
    }
}

bool StartsWithIgnoringCase(std::string_view text, size_t at, std::string_view word) {
    if (word.empty() || text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = text[at + i];
        char b = word[i];
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::string BoardCodesToAnsi(std::string_view screen, uint8_t clearScreenType) {
    const std::string clear = ClearCodesFor(clearScreenType).Clear;
    // The clear codes made of letters are the packages' macros, which they read in any case;
    // "%CL" and "{CS" are taken as written, as their packages do.
    const bool clearAnyCase = !clear.empty() && clear.front() == '@';
    const bool wildcatColours = clearScreenType == 2;
    const bool xColours = clearScreenType == 4 || clearScreenType == 5;
    const bool pipeColours = clearScreenType == 3;
    TextColours colours;
    std::string out;
    out.reserve(screen.size() + screen.size() / 4);
    for (size_t i = 0; i < screen.size();) {
        const char c = screen[i];
        if (c == kEscape && i + 1 < screen.size() && screen[i + 1] == '[') {
            size_t end = i + 2;
            while (end < screen.size() && (static_cast<uint8_t>(screen[end]) < 0x40 ||
                                           static_cast<uint8_t>(screen[end]) > 0x7e)) {
                ++end;
            }
            if (end < screen.size() && screen[end] == 'm') {
                FollowSgr(screen.substr(i + 2, end - i - 2), colours);
            }
            const size_t next = end < screen.size() ? end + 1 : end;
            out.append(screen.substr(i, next - i));
            i = next;
            continue;
        }
        if (!clear.empty() && clear.front() != kEscape &&
            (clearAnyCase ? StartsWithIgnoringCase(screen, i, clear)
                          : screen.substr(i, clear.size()) == clear)) {
            out += kClearAnsi;
            i += clear.size();
            continue;
        }
        if (wildcatColours && c == '@' && i + 3 < screen.size() && screen[i + 3] == '@' &&
            HexDigit(screen[i + 1]) >= 0 && HexDigit(screen[i + 2]) >= 0) {
            colours = TextColours{HexDigit(screen[i + 2]), HexDigit(screen[i + 1])};
            out += Sgr(colours);
            i += 4;
            continue;
        }
        if (xColours && c == '@' && i + 3 < screen.size() &&
            (screen[i + 1] == 'X' || screen[i + 1] == 'x') && HexDigit(screen[i + 2]) >= 0 &&
            HexDigit(screen[i + 3]) >= 0) {
            colours = TextColours{HexDigit(screen[i + 3]), HexDigit(screen[i + 2])};
            out += Sgr(colours);
            i += 4;
            continue;
        }
        if (pipeColours && c == '|' && i + 2 < screen.size() && IsDigit(screen[i + 1]) &&
            IsDigit(screen[i + 2])) {
            const int n = (screen[i + 1] - '0') * 10 + (screen[i + 2] - '0');
            if (n <= 31) {
                if (n < 16) {
                    colours.foreground = n;
                } else {
                    colours.background = n - 16;
                }
                out += Sgr(colours);
                i += 3;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

ClearCodes ClearCodesFor(uint8_t type) {
    switch (type) {
        case 1:
            return {"", ""};  // Disabled
        case 2:
            return {"@CLS@", "@0F@"};  // Wildcat! 3.x
        case 3:
            return {"%CL", "|15|16"};  // Renegade
        case 4:
            return {"\x1b[2J", "@x0F"};  // ANSI Normal
        case 5:
            return {"@cls@", "@x0F"};  // PCBoard
        case 6:
            return {"{CS", ""};  // RBBS
        default:
            return {"@CLS@", ""};  // never edited, or unknown
    }
}
