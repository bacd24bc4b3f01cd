// The streaming screen dresser.
#include "swapper/screens/dresser.h"

#include "data/paths.h"
#include "platform/dosname.h"
#include "platform/pc_text.h"

namespace {

// The attribute reset in front of an ANSI screen: all attributes off, then bold.
constexpr const char* kAnsiReset = "\x1b[0;1m";

}  // namespace

// Each byte meets the tests in a fixed order: owed parameters, the byte after Ctrl-V, end of file,
// the prefix, a held CR, then the byte itself. What must outlive a chunk is kept in members, so a
// CR LF or an Avatar code split between two chunks dresses as if whole: "A", CR in one chunk and
// LF, "B" in the next give A, CR LF, B.
void ScreenDresser::Feed(std::string_view chunk, std::string& out) {
    size_t i = 0;
    while (i < chunk.size()) {
        if (ended_) return;
        const char ch = chunk[i];
        // Must come before the end-of-file and line-end tests, or a parameter of 26 would end the
        // screen and one of 10 would gain a CR.
        if (parameters_ > 0) {
            // The prefix is out already: a parameter follows its code's own bytes.
            out += ch;
            atLineEnd_ = false;
            --parameters_;
            ++i;
            continue;
        }
        if (afterCommand_) {
            // The byte after Ctrl-V: a command whose parameters follow goes out alone.
            afterCommand_ = false;
            parameters_ = AvatarCommandParameters(ch);
            // A command without parameters falls through, so a CR or an end-of-file character here
            // keeps its usual effect.
            if (parameters_ > 0) {
                out += ch;
                atLineEnd_ = false;
                ++i;
                continue;
            }
        }
        if (ch == platform::kDosEndOfFile) {
            ended_ = true;
            return;
        }
        // After the end-of-file test, so a screen whose first byte is 26 gets no prefix and Finish
        // adds nothing.
        if (!started_) {
            out += prefix_;
            started_ = true;
        }
        // In CR CR LF the first CR goes out here as text and the second is held in turn, giving
        // CR, CR LF.
        if (pendingCr_) {
            pendingCr_ = false;
            if (ch == '\n') {
                out += "\r\n";
                atLineEnd_ = true;
                ++i;
                continue;
            }
            out += '\r';  // a lone CR is text
            atLineEnd_ = false;
        }
        if (ch == '\r') {
            pendingCr_ = true;
            ++i;
        } else if (ch == '\n') {
            out += "\r\n";
            atLineEnd_ = true;
            ++i;
        } else if (avatarCodes_ && (ch == kAvatarCommand || ch == kAvatarRepeat)) {
            out += ch;
            atLineEnd_ = false;
            afterCommand_ = ch == kAvatarCommand;
            if (ch == kAvatarRepeat) parameters_ = kAvatarRepeatParameters;
            ++i;
        } else {
            // A run of plain text goes out whole, up to the next byte that means something.
            size_t end = i + 1;
            while (
                end < chunk.size() && chunk[end] != '\r' && chunk[end] != '\n' &&
                chunk[end] != platform::kDosEndOfFile &&
                !(avatarCodes_ && (chunk[end] == kAvatarCommand || chunk[end] == kAvatarRepeat))) {
                ++end;
            }
            out.append(chunk.data() + i, end - i);
            atLineEnd_ = false;
            i = end;
        }
    }
}

void ScreenDresser::Finish(std::string& out) {
    if (!started_) return;  // an empty screen stays empty
    if (pendingCr_) {
        // A CR at the very end ends the last line.
        pendingCr_ = false;
        out += "\r\n";
        atLineEnd_ = true;
    }
    // Also closes a screen that breaks off inside an Avatar code.
    if (!atLineEnd_) out += "\r\n";
    atLineEnd_ = true;
}

std::string DressScreen(std::string_view screen, std::string_view prefix, bool avatarCodes) {
    ScreenDresser dresser(prefix, avatarCodes);
    std::string out;
    // Room for one added CR per 16 bytes and the closing CR LF; a screen with more lone LFs just
    // makes the string grow.
    out.reserve(prefix.size() + screen.size() + screen.size() / 16 + 2);
    dresser.Feed(screen, out);
    dresser.Finish(out);
    return out;
}

bool DressingWith(const ConfigRecord& config, const ClearCodes& codes, const std::string& s,
                  std::string& type, std::string& prefix) {
    const std::string ascii = config.AsciiFileType.Text();
    const std::string ansi = config.AnsiFileType.Text();
    // An empty type would be found in every name, so it is ruled out first. The search minds case,
    // and a name holding both types counts as plain text.
    if (!ascii.empty() && s.find(ascii) != std::string::npos) {
        type = ascii;
        prefix = codes.Clear + codes.ColourReset;
    } else if (!ansi.empty() && s.find(ansi) != std::string::npos) {
        type = ansi;
        prefix = codes.Clear + kAnsiReset;
    } else {
        return false;
    }
    return true;
}

bool DressingOfTypeWith(const ConfigRecord& config, const ClearCodes& codes,
                        const std::string& type, std::string& prefix) {
    const std::string ascii = config.AsciiFileType.Text();
    const std::string ansi = config.AnsiFileType.Text();
    // Type is compared whole here, not searched for as in DressingWith.
    if (!ascii.empty() && platform::EqualIgnoringCase(type, ascii)) {
        prefix = codes.Clear + codes.ColourReset;
    } else if (!ansi.empty() && platform::EqualIgnoringCase(type, ansi)) {
        prefix = codes.Clear + kAnsiReset;
    } else {
        return false;
    }
    return true;
}

bool ScreenDressing(const ConfigRecord& config, const ClearCodes& codes, const std::string& s,
                    std::string& prefix) {
    std::string type;
    // Prefix may be filled in even when the last comparison fails, so callers must go by the
    // result alone.
    return codes.Dresses() && DressingWith(config, codes, s, type, prefix) &&
           platform::EqualIgnoringCase(type, ScreenExtension(s));
}
