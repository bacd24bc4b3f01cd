// The screen dresser on any bytes, fed in pieces of any size: the same text as the whole
// screen dressed at once, every line ended by CR LF, no end-of-file character, and the prefix
// first exactly when there was anything before the end of the screen. For an Avatar board
// (the first byte's high bit) the same but for the parameters of its codes, which pass as they
// are; a screen without its codes dresses as for any other board.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "swapper/screens/dresser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool avatar = (data[0] & 0x80) != 0;
    const size_t piece = (data[0] & 0x7f) % 17 + 1;
    const std::string_view screen(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string prefix = "@CLS@\x1b[0;1m";
    const std::string whole = DressScreen(screen, prefix, avatar);

    ScreenDresser dresser(prefix, avatar);
    std::string pieces;
    for (size_t at = 0; at < screen.size(); at += piece)
        dresser.Feed(screen.substr(at, piece), pieces);
    dresser.Finish(pieces);
    if (pieces != whole) std::abort();

    const size_t end = screen.find('\x1a');
    const std::string_view text = screen.substr(0, end);
    if (text.empty() != whole.empty()) std::abort();
    if (whole.empty()) return 0;
    if (whole.compare(0, prefix.size(), prefix) != 0) std::abort();
    if (whole.size() < 2 || whole.compare(whole.size() - 2, 2, "\r\n") != 0) std::abort();
    if (avatar) {
        if (screen.find_first_of("\x16\x19") == std::string_view::npos &&
            whole != DressScreen(screen, prefix)) {
            std::abort();
        }
        return 0;
    }
    for (size_t i = prefix.size(); i < whole.size(); ++i) {
        if (whole[i] == '\x1a') std::abort();
        if (whole[i] == '\n' && whole[i - 1] != '\r') std::abort();
    }
    return 0;
}
