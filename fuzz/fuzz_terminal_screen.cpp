// The screen a terminal is sent, on any bytes: every ESC left in it begins a control sequence
// of colours, cursor moves or erasing with plain numbers, its bytes are the screen's own in
// their order, and sending it through again changes nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "swapper/show/terminal_screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view screen(reinterpret_cast<const char*>(data), size);
    const std::string sent = TerminalScreen(screen);
    if (sent.size() > screen.size() || TerminalScreen(sent) != sent) std::abort();
    for (size_t at = sent.find('\x1b'); at != std::string::npos; at = sent.find('\x1b', at + 1)) {
        if (at + 1 >= sent.size() || sent[at + 1] != '[') std::abort();
        size_t end = at + 2;
        while (end < sent.size() && ((sent[end] >= '0' && sent[end] <= '9') || sent[end] == ';'))
            ++end;
        if (end >= sent.size() || sent[end] == '\0' ||
            std::strchr("mABCDEFGHfdsuJKX", sent[end]) == nullptr) {
            std::abort();
        }
    }
    // Bytes are only left out: what is sent is the screen's own, in its order.
    size_t i = 0;
    for (size_t n = 0; n < screen.size() && i < sent.size(); ++n) {
        if (screen[n] == sent[i]) ++i;
    }
    if (i < sent.size()) std::abort();
    return 0;
}
