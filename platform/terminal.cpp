// The terminal backend. All raw-mode and signal handling lives here: every set-up step has
// its undo, and a signal restores the terminal with async-signal-safe calls only.
#include "platform/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/bios.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keydecoder.h"
#include "platform/mouse.h"
#include "platform/render.h"
#include "platform/safefile.h"

namespace platform {
namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// Attributes reset, autowrap back on, the terminal's own cursor shape, cursor shown.
constexpr char kRestore[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";

bool g_plainRequested = false;

// State the signal handler may touch: set before the handlers are installed.
volatile sig_atomic_t g_rawActive = 0;
volatile sig_atomic_t g_drawing = 0;
volatile sig_atomic_t g_resized = 0;
termios g_savedTermios{};

void EmergencyRestore(int sig) {
    if (g_drawing) WriteAll(STDOUT_FILENO, kRestore, sizeof kRestore - 1);
    if (g_rawActive) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTermios);
    RemoveTemporaries();  // a data file being saved stays as it was
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnResize(int) { g_resized = 1; }

class TerminalBackend final : public Backend {
public:
    TerminalBackend() {
        const TerminalInfo info = QueryTerminal();
        // A console stream draws no screen: the terminal stays cooked and scrolls the lines.
        console_ = ConsoleStreamOn();
        consoleTerminal_ = console_ && info.outputIsTerminal;
        drawing_ = info.outputIsTerminal && !g_plainRequested && !console_;
        inputTerminal_ = info.inputIsTerminal;
        const char* term = std::getenv("TERM");
        monochrome_ = std::getenv("NO_COLOR") != nullptr || term == nullptr || *term == 0 ||
                      std::strcmp(term, "dumb") == 0;
        state_.linuxConsole = LinuxConsoleTerm();
        uint8_t* video = VideoMemory();
        for (int i = 0; i < kVideoBytes; i += 2) {
            video[i] = ' ';
            video[i + 1] = 0x07;
        }
        // Nothing drawn means nobody sees a question: keys are not read from the terminal, and
        // every key read answers Esc as at the end of input. Input from a pipe is still read.
        if (inputTerminal_ && !drawing_) ended_ = true;
        if (inputTerminal_ && drawing_ && tcgetattr(STDIN_FILENO, &g_savedTermios) == 0) {
            termios raw = g_savedTermios;
            raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | ISTRIP);
            raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
            raw.c_cflag |= CS8;
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            g_rawActive = tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
        }
        g_drawing = drawing_ || consoleTerminal_;
        if (g_drawing || g_rawActive) {
            struct sigaction sa{};
            sa.sa_handler = EmergencyRestore;
            sigemptyset(&sa.sa_mask);
            sa.sa_flags = SA_RESETHAND;
            sigaction(SIGINT, &sa, nullptr);
            sigaction(SIGTERM, &sa, nullptr);
            sigaction(SIGHUP, &sa, nullptr);
            sigaction(SIGQUIT, &sa, nullptr);
        }
        if (drawing_) {
            struct sigaction sa{};
            sa.sa_handler = OnResize;
            sigemptyset(&sa.sa_mask);
            sigaction(SIGWINCH, &sa, nullptr);
            out_ = "\x1b[?7l";
        }
    }

    void Present() override {
        if (!drawing_) return;
        if (g_resized) {
            g_resized = 0;
            state_.valid = false;
        }
        RenderScreen(VideoMemory(), Cursor(), state_, out_);
        Flush();
    }

    uint8_t DisplayCode() override { return monochrome_ ? 7 : 8; }

    bool KeystrokeWaiting() override {
        Present();
        Pump(0);
        return !keys_.empty() || ended_;
    }

    uint16_t ReadKeystroke() override {
        Present();
        while (keys_.empty() && !ended_) Pump(-1);
        if (keys_.empty()) {
            NoteEndOfInputRead();
            return 0x011B;
        }
        const uint16_t key = keys_.front();
        keys_.pop_front();
        return key;
    }

    void WaitForActivity() override {
        Present();
        mouseDelivered_ = false;
        while (keys_.empty() && !ended_ && !mouseDelivered_) Pump(-1);
    }

    void Tone(unsigned, unsigned) override {
        if (!drawing_ && !consoleTerminal_) return;
        out_ += '\a';
        Flush();
    }

    bool MousePresent(uint8_t& buttons) override {
        buttons = 2;
        return drawing_ && inputTerminal_;
    }

    void SetMouseReporting(bool on) override {
        if (!drawing_ || !inputTerminal_ || on == reporting_) return;
        reporting_ = on;
        out_ += on ? kMouseOn : kMouseOff;
        Flush();
    }

    void Shutdown() override {
        if (shutDown_) return;
        shutDown_ = true;
        if (console_) {
            // The lines stay as written: attributes and cursor restored, nothing redrawn.
            if (consoleTerminal_) {
                out_ += kRestore;
                Flush();
                g_drawing = 0;
            }
            return;
        }
        if (drawing_) {
            RenderScreen(VideoMemory(), Cursor(), state_, out_);
            out_ += kRestore;
            // Leave the cursor where the program put it, shape and visibility restored.
            const CursorState& c = Cursor();
            out_ += "\x1b[" + std::to_string(c.row + 1) + ";" + std::to_string(c.column + 1) + "H";
            Flush();
            g_drawing = 0;
        }
        if (g_rawActive) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTermios);
            g_rawActive = 0;
        }
        if (!drawing_) {
            const std::string text = ScreenAsText(VideoMemory());
            WriteAll(STDOUT_FILENO, text.data(), text.size());
        }
    }

private:
    void Flush() {
        WriteAll(STDOUT_FILENO, out_.data(), out_.size());
        out_.clear();
    }

    // Reads what input there is, waiting up to TimeoutMs (-1: until something comes), and
    // decodes it. An unfinished sequence is completed by the Esc timeout.
    void Pump(int timeoutMs) {
        if (ended_) return;
        if (!pending_.empty()) {
            const uint64_t waited = MonotonicMs() - lastByteMs_;
            const int left = waited >= kEscTimeoutMs ? 0 : static_cast<int>(kEscTimeoutMs - waited);
            if (timeoutMs < 0 || timeoutMs > left) timeoutMs = left;
        }
        pollfd pfd{STDIN_FILENO, POLLIN, 0};
        int ready = poll(&pfd, 1, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            return;
        }
        if (ready > 0) {
            uint8_t buffer[512];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                pending_.insert(pending_.end(), buffer, buffer + n);
                lastByteMs_ = MonotonicMs();
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputClosed_ = true;
            }
        }
        const bool timedOut = inputClosed_ || MonotonicMs() - lastByteMs_ >= kEscTimeoutMs;
        Decode(timedOut);
        if (inputClosed_ && pending_.empty()) ended_ = true;
    }

    void Decode(bool timedOut) {
        size_t at = 0;
        while (at < pending_.size()) {
            const DecodeStep step = DecodeInput(
                std::span<const uint8_t>(pending_.data() + at, pending_.size() - at), timedOut,
                MouseReportingOn());
            if (step.consumed == 0) break;
            at += step.consumed;
            if (step.input.kind == DecodedInput::kKey) {
                keys_.push_back(step.input.key);
            } else if (step.input.kind == DecodedInput::kMouse) {
                Mouse(step.input.mouse);
            }
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    // Keeps the button state and hands press, release and drag reports to the driver.
    void Mouse(const MouseReport& report) {
        if (report.button >= 64) return;  // the wheel
        uint16_t bit = 0;
        switch (report.button & 3) {
            case 0: bit = 1; break;
            case 1: bit = 4; break;
            case 2: bit = 2; break;
            default: bit = 0; break;  // X10 release: which button is not said
        }
        if (!report.motion) {
            if (!report.press) {
                buttons_ = bit ? buttons_ & ~bit : 0;
            } else {
                buttons_ |= bit;
            }
        }
        const uint16_t x = static_cast<uint16_t>((report.column ? report.column - 1 : 0) * 8);
        const uint16_t y = static_cast<uint16_t>((report.row ? report.row - 1 : 0) * 8);
        DeliverMouseEvent(buttons_, x, y);
        mouseDelivered_ = true;
    }

    RenderState state_;
    std::string out_;
    std::vector<uint8_t> pending_;
    std::deque<uint16_t> keys_;
    uint64_t lastByteMs_ = 0;
    uint16_t buttons_ = 0;
    bool drawing_ = false;
    bool console_ = false;
    bool consoleTerminal_ = false;
    bool inputTerminal_ = false;
    bool monochrome_ = false;
    bool reporting_ = false;
    bool mouseDelivered_ = false;
    bool inputClosed_ = false;
    bool ended_ = false;
    bool shutDown_ = false;
};

}  // namespace

TerminalInfo QueryTerminal() {
    TerminalInfo info{isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) == 1, 0, 0};
    winsize ws{};
    if (info.outputIsTerminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
        info.columns = ws.ws_col;
        info.rows = ws.ws_row;
    }
    return info;
}

bool LinuxConsoleTerm() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "linux") == 0;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void UsePlainOutput() { g_plainRequested = true; }

void UsePlainOutputWhenSmall() {
    const TerminalInfo info = QueryTerminal();
    if (info.outputIsTerminal && info.columns > 0 &&
        (info.columns < kScreenColumns || info.rows < kScreenRows)) {
        UsePlainOutput();
    }
}

Backend& TerminalBackendInstance() {
    static TerminalBackend backend;
    return backend;
}

}  // namespace platform
