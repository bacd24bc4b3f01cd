// Screen dressing: DressScreen and AddClearScreen.
#include "swapper/dressing.h"

#include "common/text.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "swapper/run.h"
#include "swapper/swap.h"

namespace {

// Puts a clear-screen prefix in front of a target's display file and makes its line ends CR LF.
// AddClearScreen finds the configured file type that occurs in the target's chosen screen, builds
// the display file's path from it, and passes the file's whole content through DressScreen and
// back to the same path. DressScreen itself works on memory alone. File errors go to CheckIo.
constexpr char kEndOfFile = 26;
constexpr const char* kAnsiReset = "\x1b[0;1m";

std::string ReadWholeFile(const std::string& path) {
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, path, platform::OpenMode::Read));
    uint32_t size = 0;
    platform::CheckIo(platform::DosFileSize(file, size));
    std::string bytes(size, '\0');
    uint32_t got = 0;
    platform::CheckIo(platform::DosRead(file, bytes.data(), size, got));
    bytes.resize(got);
    platform::CheckIo(platform::DosClose(file));
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    platform::DosFile file;
    platform::CheckIo(platform::DosCreate(file, path));
    if (!bytes.empty()) {
        platform::CheckIo(
            platform::DosWrite(file, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    platform::CheckIo(platform::DosClose(file));
}

}  // namespace

std::string DressScreen(std::string_view screen, std::string_view prefix) {
    // The text stops before the first byte 26; without one, find gives npos and the whole screen
    // is taken. If nothing is left, the result is empty, without even the prefix.
    const std::string_view text = screen.substr(0, screen.find(kEndOfFile));
    if (text.empty()) return "";
    std::string out(prefix);
    out.reserve(prefix.size() + text.size() + text.size() / 16 + 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // A lone LF, a CR LF pair and a CR that ends the text each become CR LF; another CR is
        // kept as it is. So "a\nb\rc\r" becomes "a\r\nb\rc\r\n".
        if (ch == '\n' || (ch == '\r' && (i + 1 == text.size() || text[i + 1] == '\n'))) {
            out += "\r\n";
            if (ch == '\r' && i + 1 < text.size()) ++i;  // the LF of this CR LF
        } else {
            out += ch;
        }
    }
    if (out.size() < 2 || out.compare(out.size() - 2, 2, "\r\n") != 0) out += "\r\n";
    return out;
}

void AddClearScreen(int t) {
    const std::string& s = TargetChoice[static_cast<size_t>(t - 1)];
    ConsoleLine("One moment please...");
    ConsoleLine("Adding 'CLS' to " + s + "...");
    const std::string ascii = Config.AsciiFileType.Text();
    const std::string ansi = Config.AnsiFileType.Text();
    std::string type;
    std::string prefix;
    // An empty type must be ruled out first, because find("") succeeds in any string. The
    // plain-text type wins when both occur.
    if (!ascii.empty() && s.find(ascii) != std::string::npos) {
        type = ascii;
        prefix = ClearCode + ColourResetCode;
    } else if (!ansi.empty() && s.find(ansi) != std::string::npos) {
        type = ansi;
        prefix = ClearCode + kAnsiReset;
    } else {
        return;
    }
    const std::string file =
        (*Swaps)[static_cast<size_t>(t - 1)].TargetFileName.Text() + "." + type;
    if (!CheckName(t, file)) return;
    const std::string path = Config.TargetPath.Text() + file;
    if (!FileExists(path)) {
        ConsoleLine("You are missing your screen from");
        ConsoleLine("HOLISCRN.ZIP or your screens subdirectory!");
        return;
    }
    // The read is finished and its file closed before the write begins, which matters because both
    // use the same path.
    WriteWholeFile(path, DressScreen(ReadWholeFile(path), prefix));
}
