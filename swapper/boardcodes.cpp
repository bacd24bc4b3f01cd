// The board packages' codes turned into ANSI.
#include "swapper/boardcodes.h"

#include <algorithm>
#include <array>

#include "data/config.h"
#include "platform/pc_text.h"

namespace {

constexpr char kEscape = 0x1b;
constexpr char kClearAnsi[] = "\x1b[2J\x1b[H";
constexpr char kCtrlA = 0x01;
constexpr char kCtrlC = 0x03;
constexpr char kFormFeed = 0x0c;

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

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr uint8_t Bit(CodeFamily family) {
    return static_cast<uint8_t>(1u << static_cast<int>(family));
}

// The families of colour codes each package reads, by ClearScreenType. Renegade came out of
// the Telegard line and reads its backtick codes beside its pipes; the boards that clear
// the caller's screen themselves (ENiGMA½ foremost) read the pipes.
uint8_t FamiliesOf(uint8_t type) {
    switch (type) {
        case 2:
            return Bit(CodeFamily::WildcatAt);
        case 3:
            return Bit(CodeFamily::Pipes) | Bit(CodeFamily::Backticks);
        case 4:
        case 5:
            return Bit(CodeFamily::PcboardX);
        case 7:
            return Bit(CodeFamily::CtrlA);
        case 8:
        case 10:
            return Bit(CodeFamily::Pipes);
        case 9:
            return Bit(CodeFamily::Hearts);
        case 11:
            return Bit(CodeFamily::Avatar);
        default:
            return 0;
    }
}

// Whether a code of some family can start with C: the bytes of plain text pass at once.
bool CodeMayStart(char c) {
    switch (c) {
        case '@':
        case '|':
        case '`':
        case kCtrlA:
        case kCtrlC:
        case kFormFeed:
        case kAvatarCommand:
        case kAvatarRepeat:
            return true;
        default:
            return false;
    }
}

// Synchronet's foreground letters in PC colour order: K B G C R M Y W.
int CtrlAForeground(char letter) {
    constexpr std::string_view kLetters = "KBGCRMYW";
    const size_t at = kLetters.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// WWIV's colours 0 to 9 as it ships them (each board may set its own).
constexpr std::array<TextColours, 10> kWwivColours = {{
    {7, 0},   // 0 grey
    {11, 0},  // 1 bright cyan
    {14, 0},  // 2 bright yellow
    {5, 0},   // 3 magenta
    {15, 1},  // 4 bright white on blue
    {2, 0},   // 5 green
    {12, 8},  // 6 bright red, blinking
    {9, 0},   // 7 bright blue
    {1, 0},   // 8 blue
    {3, 0},   // 9 cyan
}};

// The whole attribute from a background and a foreground hex digit.
TextColours HexColours(char background, char foreground) {
    return TextColours{HexDigit(foreground), HexDigit(background)};
}

// Reads the code of Family that starts at S[I], if one does: appends what the caller's
// terminal gets for it to Out, leaves the colours it sets in Colours and gives its length; 0
// (nothing appended) when no code of Family starts there. Repeats spend RepeatBudget.
size_t ReadCode(CodeFamily family, std::string_view s, size_t i, TextColours& colours,
                size_t& repeatBudget, std::string& out) {
    const size_t left = s.size() - i;
    const char c = s[i];
    switch (family) {
        case CodeFamily::WildcatAt:
            if (c != '@' || left < 4 || s[i + 3] != '@' || HexDigit(s[i + 1]) < 0 ||
                HexDigit(s[i + 2]) < 0) {
                return 0;
            }
            colours = HexColours(s[i + 1], s[i + 2]);
            out += Sgr(colours);
            return 4;
        case CodeFamily::PcboardX:
            if (c != '@' || left < 4 || Upper(s[i + 1]) != 'X' || HexDigit(s[i + 2]) < 0 ||
                HexDigit(s[i + 3]) < 0) {
                return 0;
            }
            colours = HexColours(s[i + 2], s[i + 3]);
            out += Sgr(colours);
            return 4;
        case CodeFamily::Backticks:
            if (c != '`' || left < 3 || HexDigit(s[i + 1]) < 0 || HexDigit(s[i + 2]) < 0) {
                return 0;
            }
            colours = HexColours(s[i + 1], s[i + 2]);
            out += Sgr(colours);
            return 3;
        case CodeFamily::Pipes: {
            if (c != '|' || left < 3 || !IsDigit(s[i + 1]) || !IsDigit(s[i + 2])) return 0;
            const int n = (s[i + 1] - '0') * 10 + (s[i + 2] - '0');
            if (n > 31) return 0;
            if (n < 16) {
                colours.foreground = n;
            } else {
                colours.background = n - 16;
            }
            out += Sgr(colours);
            return 3;
        }
        case CodeFamily::CtrlA: {
            if (c != kCtrlA || left < 2) return 0;
            const char code = Upper(s[i + 1]);
            if (const int colour = CtrlAForeground(code); colour >= 0) {
                colours.foreground = (colours.foreground & 8) | colour;
            } else if (code >= '0' && code <= '7') {
                colours.background =
                    (colours.background & 8) | platform::PcColourOfAnsi(code - '0');
            } else if (code == 'H') {
                colours.foreground |= 8;
            } else if (code == 'I') {
                colours.background |= 8;
            } else if (code == 'N') {
                colours = TextColours{};
            } else if (code == 'L') {
                out += kClearAnsi;
                return 2;
            } else {
                return 0;
            }
            out += Sgr(colours);
            return 2;
        }
        case CodeFamily::Hearts: {
            size_t length = 0;
            if (c == kCtrlC && left >= 2 && IsDigit(s[i + 1])) {
                length = 2;
            } else if (c == '|' && left >= 3 && s[i + 1] == '#' && IsDigit(s[i + 2])) {
                length = 3;
            } else {
                return 0;
            }
            colours = kWwivColours[s[i + length - 1] - '0'];
            out += Sgr(colours);
            return length;
        }
        case CodeFamily::Avatar:
            break;
    }
    if (c == kFormFeed) {
        // The clear also sets the attribute every Avatar screen starts in: cyan on black.
        out += kClearAnsi;
        colours = TextColours{3, 0};
        out += Sgr(colours);
        return 1;
    }
    if (c == kAvatarRepeat) {
        if (left < 3) return 0;
        const auto count = static_cast<uint8_t>(s[i + 2]);
        if (count > repeatBudget) return 0;
        repeatBudget -= count;
        out.append(count, s[i + 1]);
        return 3;
    }
    if (c != kAvatarCommand || left < 2) return 0;
    const char command = s[i + 1];
    if (static_cast<size_t>(AvatarCommandParameters(command)) + 2 > left) return 0;
    switch (command) {
        case 0x01: {
            // The blink bit is not part of an attribute: Ctrl-V Ctrl-B sets it.
            const int attribute = static_cast<uint8_t>(s[i + 2]) & 0x7f;
            colours = TextColours{attribute & 0x0f, attribute >> 4};
            out += Sgr(colours);
            return 3;
        }
        case 0x02:
            colours.background |= 8;
            out += Sgr(colours);
            return 2;
        case 0x03:
            out += "\x1b[A";
            return 2;
        case 0x04:
            out += "\x1b[B";
            return 2;
        case 0x05:
            out += "\x1b[D";
            return 2;
        case 0x06:
            out += "\x1b[C";
            return 2;
        case 0x08:
            out += "\x1b[" + std::to_string(static_cast<uint8_t>(s[i + 2])) + ";" +
                   std::to_string(static_cast<uint8_t>(s[i + 3])) + "H";
            return 4;
        default:
            return 0;
    }
}

// The end of the ANSI escape sequence that starts at S[I] (ESC "["): one past its final byte,
// or the end of S.
size_t EscapeEnd(std::string_view s, size_t i) {
    size_t end = i + 2;
    while (end < s.size() &&
           (static_cast<uint8_t>(s[end]) < 0x40 || static_cast<uint8_t>(s[end]) > 0x7e)) {
        ++end;
    }
    return end < s.size() ? end + 1 : end;
}

bool IsEscapeSequence(std::string_view s, size_t i) {
    return s[i] == kEscape && i + 1 < s.size() && s[i + 1] == '[';
}

// Code as a line shows it: control characters as ^A; an Avatar command by its two bytes.
std::string ShownCode(std::string_view code) {
    if (!code.empty() && code[0] == kAvatarCommand) code = code.substr(0, 2);
    std::string shown;
    for (char c : code) {
        if (static_cast<uint8_t>(c) < 0x20) {
            shown += '^';
            shown += static_cast<char>(c + 0x40);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

int AvatarCommandParameters(char command) {
    return command == 0x01 ? 1 : command == 0x08 ? 2 : 0;
}

bool PackageReads(uint8_t type, CodeFamily family) {
    return (FamiliesOf(type) & Bit(family)) != 0;
}

std::string CodeFamilyName(CodeFamily family) {
    switch (family) {
        case CodeFamily::WildcatAt:
            return "Wildcat! colour codes";
        case CodeFamily::PcboardX:
            return "PCBoard colour codes";
        case CodeFamily::Pipes:
            return "pipe colour codes";
        case CodeFamily::Backticks:
            return "Telegard colour codes";
        case CodeFamily::CtrlA:
            return "Synchronet Ctrl-A codes";
        case CodeFamily::Hearts:
            return "WWIV heart codes";
        case CodeFamily::Avatar:
            break;
    }
    return "Avatar codes";
}

std::string BoardCodesToAnsi(std::string_view screen, uint8_t clearScreenType) {
    const std::string clear = ClearCodesFor(clearScreenType).Clear;
    // The clear codes made of letters are the packages' macros, which they read in any case;
    // "%CL", "{CS" and "|CL" are taken as written, as their packages do.
    const bool clearAnyCase = !clear.empty() && clear.front() == '@';
    const uint8_t families = FamiliesOf(clearScreenType);
    size_t repeatBudget = kMaxRepeatedBytes;
    TextColours colours;
    std::string out;
    out.reserve(screen.size() + screen.size() / 4);
    for (size_t i = 0; i < screen.size();) {
        const char c = screen[i];
        if (IsEscapeSequence(screen, i)) {
            const size_t next = EscapeEnd(screen, i);
            if (screen[next - 1] == 'm' && next - i >= 3) {
                FollowSgr(screen.substr(i + 2, next - i - 3), colours);
            }
            out.append(screen.substr(i, next - i));
            i = next;
            continue;
        }
        size_t length = 0;
        if (families != 0 && CodeMayStart(c)) {
            for (int f = 0; f < kCodeFamilies && length == 0; ++f) {
                if ((families & (1u << f)) == 0) continue;
                length =
                    ReadCode(static_cast<CodeFamily>(f), screen, i, colours, repeatBudget, out);
            }
        }
        if (length > 0) {
            i += length;
            continue;
        }
        if (!clear.empty() && clear.front() != kEscape &&
            (clearAnyCase ? StartsWithIgnoringCase(screen, i, clear)
                          : screen.substr(i, clear.size()) == clear)) {
            out += kClearAnsi;
            i += clear.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::vector<FoundCodes> OtherPackagesCodes(std::string_view screen, uint8_t clearScreenType) {
    std::vector<FoundCodes> found;
    if (clearScreenType < 2 || clearScreenType > kMaxClearScreenType) return found;
    const uint8_t own = FamiliesOf(clearScreenType);
    std::array<std::string, kCodeFamilies> first;
    uint8_t seen = 0;
    TextColours colours;
    size_t repeatBudget = kMaxRepeatedBytes;
    std::string scratch;
    for (size_t i = 0; i < screen.size();) {
        if (IsEscapeSequence(screen, i)) {
            i = EscapeEnd(screen, i);
            continue;
        }
        size_t length = 0;
        if (CodeMayStart(screen[i])) {
            // The board's own codes first, so that their bytes are never taken for another's.
            for (const bool ownPass : {true, false}) {
                for (int f = 0; f < kCodeFamilies && length == 0; ++f) {
                    const bool isOwn = (own & (1u << f)) != 0;
                    if (isOwn != ownPass || (!ownPass && (seen & (1u << f)) != 0)) continue;
                    const auto family = static_cast<CodeFamily>(f);
                    if (!ownPass && family == CodeFamily::Avatar && screen[i] != kAvatarCommand) {
                        continue;
                    }
                    scratch.clear();
                    length = ReadCode(family, screen, i, colours, repeatBudget, scratch);
                    if (length > 0 && !ownPass) {
                        seen |= static_cast<uint8_t>(1u << f);
                        first[f] = ShownCode(screen.substr(i, length));
                    }
                }
                if (length > 0) break;
            }
        }
        i += length > 0 ? length : 1;
    }
    for (int f = 0; f < kCodeFamilies; ++f) {
        if ((seen & (1u << f)) != 0) found.push_back({static_cast<CodeFamily>(f), first[f]});
    }
    return found;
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
        case 7:
            return {"\x01L", "\x01N"};  // Synchronet
        case 8:
            return {"|CL", "|07|16"};  // Mystic
        case 9:
            return {"\x0c", std::string{kCtrlC, '0'}};  // WWIV
        case 10:
            return {"", "\x1b[0m"};  // ENiGMA½ and the boards that clear themselves
        case 11:
            return {"\x0c", "\x16\x01\x07"};  // Avatar
        default:
            return {"@CLS@", ""};  // never edited, or unknown
    }
}
