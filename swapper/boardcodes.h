// The board packages' own codes in a screen, as the board expands them before the caller
// sees the screen: the clear-screen code of the package and the colour codes its screens
// carry, turned into the ANSI sequences a caller's terminal receives. Pure, so that it is
// tested and fuzzed on its own; the pictures of the screens are drawn from its output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The clear-screen code of a board package and the colour reset put behind it in plain-text
// screens: the codes the run dresses display files with.
struct ClearCodes {
    std::string Clear;
    std::string ColourReset;

    // Whether a display file is dressed at all: the package has a clear code, or only a
    // reset (a board that sends its own clear).
    bool Dresses() const { return !Clear.empty() || !ColourReset.empty(); }
};

// The codes of ClearScreenType Type (JUBILO.INI's numbering), the one rule of a package's
// codes: a board's (Board::codes) are these; 0 and any value above 11 give "@CLS@" alone.
//   1 Disabled: none;  2 Wildcat! 3.x: "@CLS@" "@0F@";  3 Renegade: "%CL" "|15|16";
//   4 ANSI Normal: ESC "[2J" "@x0F";  5 PCBoard: "@cls@" "@x0F";  6 RBBS: "{CS", none;
//   7 Synchronet: Ctrl-A "L", Ctrl-A "N";  8 Mystic: "|CL" "|07|16";
//   9 WWIV: form feed, Ctrl-C "0";  10 ENiGMA½ and the boards that clear the caller's screen
//   themselves: no clear, ESC "[0m";  11 Avatar: form feed, Ctrl-V Ctrl-A 7.
ClearCodes ClearCodesFor(uint8_t type);

// The kinds of colour codes the packages' screens carry.
enum class CodeFamily : uint8_t {
    WildcatAt,  // "@bf@": background b, foreground f, hex digits
    PcboardX,   // "@Xbf", X in either case
    Pipes,      // "|00".."|31"
    Backticks,  // "`bf": the Telegard line's
    CtrlA,      // Ctrl-A and a letter or digit: Synchronet's
    Hearts,     // Ctrl-C and a digit, "|#" and a digit: WWIV's
    Avatar,     // AVT/0's Ctrl-V codes, Ctrl-Y repeat, Ctrl-L clear
};
inline constexpr int kCodeFamilies = 7;

// Whether package Type (JUBILO.INI's numbering) reads codes of Family in its screens.
bool PackageReads(uint8_t type, CodeFamily family);

// What a family's codes are called in a line for the sysop ("pipe colour codes").
std::string CodeFamilyName(CodeFamily family);

// The bytes a repeat (Avatar's Ctrl-Y) may add to one screen in all: a screen whose repeats
// would add more is beyond any picture's bounds, and its repeats past that pass as they stand.
inline constexpr size_t kMaxRepeatedBytes = size_t{64} << 20;

// Screen with the codes of package ClearScreenType (JUBILO.INI's numbering) in ANSI:
//   every package's clear-screen code (as ClearCodesFor gives it) -> ESC "[2J" ESC "[H";
//   2 Wildcat-style "@bf@" and 4, 5 "@Xbf" (X in either case): background b and foreground
//     f in hex -> ESC "[0;...m" (f of 8 and more bold, b of 8 and more blink);
//   3, 8, 10 Renegade-style "|00".."|15" foreground, "|16".."|23" background, "|24".."|31"
//     the background with blink (bright where iCE colours are shown) -> ESC "[0;...m" of the
//     colours then in force; 3 also Telegard's "`bf" as "@bf@";
//   7 Synchronet Ctrl-A codes, in either case: K R G Y B M C W foreground (the intensity
//     kept), 0..7 background in ANSI order (the blink kept), H bright, I blink, N normal,
//     L clear;
//   9 WWIV Ctrl-C and a digit, and "|#" and a digit: the colour of that number as WWIV ships
//     it (0 grey, 1 bright cyan, 2 bright yellow, 3 magenta, 4 bright white on blue, 5 green,
//     6 bright red blinking, 7 bright blue, 8 blue, 9 cyan);
//   11 Avatar: Ctrl-L clear and attribute 3, Ctrl-V Ctrl-A a attribute a (its blink bit
//     dropped), Ctrl-V Ctrl-B blink, Ctrl-V Ctrl-C/D/E/F a row up, down, a column left,
//     right, Ctrl-V Ctrl-H r c row r column c, Ctrl-Y c n character c n times.
// ANSI colour sequences of the screen are followed, so that a code that changes one half of
// the colours keeps the other. Everything else, other packages' codes too, passes as it stands.
std::string BoardCodesToAnsi(std::string_view screen, uint8_t clearScreenType);

// The colour codes of one family found in a screen: the family and its first code, shown
// with control characters as ^A ("|04", "^AR", "^V^A").
struct FoundCodes {
    CodeFamily family;
    std::string first;
};

// The families of colour codes in Screen that package ClearScreenType does not read, in the
// order of CodeFamily; none for a package that is disabled or unknown (0, 1, above 11).
// Avatar's codes count only by their Ctrl-V codes, since a Ctrl-Y or a form feed on its own
// is common in any screen.
std::vector<FoundCodes> OtherPackagesCodes(std::string_view screen, uint8_t clearScreenType);

// Avatar's codes whose parameters are bytes of any value (CR, LF and Ctrl-Z too), which the
// dressing of an Avatar board passes as they are: Ctrl-Y and its two (the character, the
// count), Ctrl-V and a command, and the command's own: 1 after Ctrl-A (the attribute), 2 after
// Ctrl-H (row, column), none after any other.
inline constexpr char kAvatarCommand = 0x16;
inline constexpr char kAvatarRepeat = 0x19;
inline constexpr int kAvatarRepeatParameters = 2;
int AvatarCommandParameters(char command);

// Whether the screens of package Type carry Avatar's codes (their parameters are passed
// through the dressing as they are).
inline bool CarriesAvatarCodes(uint8_t type) {
    return PackageReads(type, CodeFamily::Avatar);
}
