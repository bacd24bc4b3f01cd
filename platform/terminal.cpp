// The terminal backend. All raw-mode and signal handling lives here: every set-up step has
// its undo, and a signal restores the terminal with async-signal-safe calls only.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <initializer_list>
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
#include "platform/terminal_internal.h"
#include "platform/terminfo.h"

namespace platform {
namespace {

// Mouse reporting: presses, releases and drags (1000, 1002), in the SGR form (1006).
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// modifyOtherKeys, so that Ctrl-Enter comes as ESC[13;5u or ESC[27;5;13~, not as a plain CR.
constexpr char kKeyModesOn[] = "\x1b[>4;1m";
// Autowrap off while drawing, so that writing the last cell cannot scroll.
constexpr char kDrawModes[] = "\x1b[?7l";
// Everything the program changed back to the terminal's own: mouse reporting and key modes
// off, attributes reset, autowrap on, the terminal's own cursor shape, the cursor shown.
constexpr char kRestore[] =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[>4m\x1b[0m\x1b[?7h\x1b[0 q\x1b[?25h";
// Cancels a sequence that a signal cut in half, so that what follows is read from its start.
constexpr char kCancel[] = "\x18";
// The cursor below the picture (25 rows) or below the size notice (one row), at the start of
// a line: where an abnormal end or a stop leaves it, so that no message lands on the picture.
constexpr char kBelowPicture[] = "\x1b[25;1H\r\n";
constexpr char kBelowNotice[] = "\x1b[1;1H\r\n";

template <size_t N>
void Put(const char (&text)[N]) {
    WriteAll(STDOUT_FILENO, text, N - 1);
}

bool g_plainRequested = false;

// What the signal handlers read and write. Set before they are installed.
volatile sig_atomic_t g_screen = 0;    // the picture (or the size notice) is on the terminal
volatile sig_atomic_t g_console = 0;   // console lines are on the terminal (cooked mode)
volatile sig_atomic_t g_raw = 0;       // raw mode is set; g_savedTermios undoes it
volatile sig_atomic_t g_keyModes = 0;  // modifyOtherKeys was asked for
volatile sig_atomic_t g_mouseOn = 0;   // mouse reporting is on
volatile sig_atomic_t g_notice = 0;    // the size notice is shown instead of the picture
volatile sig_atomic_t g_redraw = 0;    // resized or continued: the next Present redraws all
volatile sig_atomic_t g_hungUp = 0;    // SIGHUP: input has ended
int g_wake[2] = {-1, -1};              // a handler writes a byte to end the wait for input
char g_lineOff[16] = {};               // the terminal's rmacs, sent on every way out
termios g_savedTermios{};
termios g_rawTermios{};
struct sigaction g_previous[NSIG];  // the handlers found at start, run after the restore

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void Wake() {
    const char byte = 0;
    if (g_wake[1] >= 0 && write(g_wake[1], &byte, 1) < 0) {
        // The pipe is full: a wake-up is pending already.
    }
}

// Puts the terminal back as the program found it. Below: the cursor goes below the picture
// first (an abnormal end, a stop). Async-signal-safe.
void PutLineOff() {
    WriteAll(STDOUT_FILENO, g_lineOff, std::strlen(g_lineOff));
}

void RestoreTerminal(bool below) {
    if (g_screen) {
        Put(kCancel);
        PutLineOff();
        Put(kRestore);
        if (below) {
            if (g_notice) {
                Put(kBelowNotice);
            } else {
                Put(kBelowPicture);
            }
        }
    } else if (g_console) {
        Put(kCancel);
        PutLineOff();
        Put(kRestore);
    }
    if (g_raw) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTermios);
}

// SIGINT, SIGTERM, SIGQUIT (and SIGHUP of a console stream) and the crash signals: the
// terminal restored, then the handler the program had before (the swapper's clean-up), then
// the end by the same signal.
void OnEndingSignal(int sig, siginfo_t* info, void* context) {
    RestoreTerminal(true);
    g_screen = 0;
    g_console = 0;
    g_raw = 0;
    const struct sigaction& previous = g_previous[sig];
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
    RemoveTemporaries();  // a data file being saved stays as it was
    signal(sig, SIG_DFL);
    raise(sig);  // delivered when the handler returns (a crash signal: or the fault again)
}

// A hang-up ends input: every key read answers Esc from now on and the program unwinds.
void OnHangUp(int) {
    const int saved = errno;
    g_hungUp = 1;
    Wake();
    errno = saved;
}

void OnResize(int) {
    const int saved = errno;
    g_redraw = 1;
    Wake();
    errno = saved;
}

// Continued (after a stop, ours or SIGSTOP's): raw mode and the modes back, a full redraw.
void OnContinue(int) {
    const int saved = errno;
    if (g_raw) tcsetattr(STDIN_FILENO, TCSANOW, &g_rawTermios);
    if (g_screen) {
        Put(kDrawModes);
        if (g_keyModes) Put(kKeyModesOn);
        if (g_mouseOn) Put(kMouseOn);
    }
    g_redraw = 1;
    Wake();
    errno = saved;
}

struct sigaction g_stopAction {};

// SIGTSTP: the terminal restored while the program is stopped, as the shell expects it.
void OnStop(int) {
    const int saved = errno;
    RestoreTerminal(true);
    signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here; in an orphaned process group it is discarded
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &g_stopAction, nullptr);
    OnContinue(SIGCONT);  // once more does no harm when SIGCONT came
    errno = saved;
}

// Installs Handler for Sig unless the program was started with Sig ignored (nohup, a
// background job), keeping the handler found in g_previous.
void Install(int sig, void (*handler)(int), int flags, bool keepIgnored) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (keepIgnored && old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;
    g_previous[sig] = old;
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    // Nothing else of the terminal's may run in the middle of a restore.
    for (int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGWINCH, SIGCONT}) sigaddset(&sa.sa_mask, s);
    if (sig == SIGTSTP) sigdelset(&sa.sa_mask, SIGCONT);  // continued inside OnStop
    if (sig == SIGTSTP) g_stopAction = sa;
    sigaction(sig, &sa, nullptr);
}

void InstallEnding(int sig, bool keepIgnored) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (keepIgnored && old.sa_handler == SIG_IGN && !(old.sa_flags & SA_SIGINFO)) return;
    g_previous[sig] = old;
    struct sigaction sa {};
    sa.sa_sigaction = OnEndingSignal;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    for (int s : kEndingSignals) sigaddset(&sa.sa_mask, s);
    for (int s : {SIGWINCH, SIGCONT, SIGTSTP}) sigaddset(&sa.sa_mask, s);
    sigaction(sig, &sa, nullptr);
}

// The line shown instead of the picture while the terminal is smaller than 80 x 25.
std::string SizeNotice(int columns, int rows) {
    std::string text = "Make the terminal at least " + std::to_string(kScreenColumns) + " x " +
                       std::to_string(kScreenRows) + " (now " + std::to_string(columns) + " x " +
                       std::to_string(rows) + ").";
    if (columns > 0 && text.size() > static_cast<size_t>(columns)) {
        text.resize(static_cast<size_t>(columns));
    }
    return text;
}

class TerminalBackend final : public Backend {
public:
    TerminalBackend() {
        const TerminalInfo info = QueryTerminal();
        // A console stream draws no screen: the terminal stays cooked and scrolls the lines.
        console_ = ConsoleStreamOn();
        // A terminal that cannot place the cursor is written to as a stream without one.
        consoleTerminal_ = console_ && info.outputIsTerminal && info.placesCursor;
        drawing_ = info.outputIsTerminal && info.placesCursor && !g_plainRequested && !console_;
        inputTerminal_ = info.inputIsTerminal;
        const TerminalCaps& caps = CurrentTerminalCaps(drawing_ || consoleTerminal_);
        monochrome_ =
            MonochromeTerminal(std::getenv("NO_COLOR"), std::getenv("TERM"), caps.colours);
        mouseAllowed_ = MouseReportingAllowed(std::getenv("JUBILO_MOUSE"), std::getenv("STY"));
        rendition_ = MakeRendition(caps, LocaleCodeset(), monochrome_);
        state_.rendition = &rendition_;
        state_.linuxConsole = LinuxConsoleTerm();
        reader_.SetKeyStrings(caps.keys);
        if (rendition_.glyphs.rmacs.size() < sizeof g_lineOff) {
            std::memcpy(g_lineOff, rendition_.glyphs.rmacs.data(), rendition_.glyphs.rmacs.size());
        }
        uint8_t* video = VideoMemory();
        for (int i = 0; i < kVideoBytes; i += 2) {
            video[i] = ' ';
            video[i + 1] = 0x07;
        }
        // Nothing drawn means nobody sees a question: keys are not read from the terminal, and
        // every key read answers Esc as at the end of input. Input from a pipe is still read.
        if (inputTerminal_ && !drawing_) ended_ = true;
        if (inputTerminal_ && drawing_ && tcgetattr(STDIN_FILENO, &g_savedTermios) == 0) {
            g_rawTermios = g_savedTermios;
            termios& raw = g_rawTermios;
            raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | BRKINT | ISTRIP);
            raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
            raw.c_cflag |= CS8;
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            g_raw = tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) == 0;
        }
        g_console = consoleTerminal_;
        if (drawing_ || g_console || g_raw) {
            for (int sig : kEndingSignals) {
                if (sig != SIGHUP || console_) InstallEnding(sig, true);
            }
            for (int sig : kCrashSignals) InstallEnding(sig, false);
        }
        // Any other program ends its input on a hang-up and unwinds; only a console stream
        // (the swapper, which reads no keys) ends by the signal, in order.
        if (!console_ && (drawing_ || inputTerminal_)) Install(SIGHUP, OnHangUp, SA_RESTART, true);
        if (drawing_) {
            if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
            Install(SIGWINCH, OnResize, SA_RESTART, false);
            if (g_raw) {
                Install(SIGTSTP, OnStop, SA_RESTART, true);
                Install(SIGCONT, OnContinue, SA_RESTART, false);
            }
            out_ = kDrawModes;
            if (!rendition_.glyphs.smacs.empty()) out_ += caps.enacs;
            if (inputTerminal_) {
                out_ += kKeyModesOn;
                g_keyModes = 1;
            }
            g_redraw = 1;  // the first Present measures the terminal and draws all
        }
    }

    void Present() override {
        if (!drawing_) return;
        if (g_redraw) {
            g_redraw = 0;
            state_.valid = false;
            noticeShown_ = false;
            const TerminalInfo info = QueryTerminal();
            columns_ = info.columns;
            rows_ = info.rows;
            small_ =
                columns_ > 0 && rows_ > 0 && (columns_ < kScreenColumns || rows_ < kScreenRows);
        }
        g_screen = 1;
        if (small_) {
            if (noticeShown_) return;
            g_notice = 1;
            out_ += rendition_.glyphs.rmacs;
            state_.lineDrawing = false;
            out_ += "\x1b[?25l\x1b[0m\x1b[H\x1b[2J" + SizeNotice(columns_, rows_);
            noticeShown_ = Send();
            return;
        }
        g_notice = 0;
        RenderScreen(VideoMemory(), Cursor(), state_, out_);
        Send();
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
        Send();
    }

    bool MousePresent(uint8_t& buttons) override {
        buttons = 2;
        return drawing_ && inputTerminal_ && mouseAllowed_;
    }

    void SetMouseReporting(bool on) override {
        if (!drawing_ || !inputTerminal_ || !mouseAllowed_ || on == reporting_) return;
        reporting_ = on;
        g_mouseOn = on;
        out_ += on ? kMouseOn : kMouseOff;
        Send();
    }

    void Shutdown() override {
        if (shutDown_) return;
        shutDown_ = true;
        if (console_) {
            // The lines stay as written: attributes and cursor restored, nothing redrawn.
            if (consoleTerminal_) {
                out_ += kRestore;
                Send();
                g_console = 0;
            }
            return;
        }
        bool plain = !drawing_;
        if (drawing_) {
            Present();
            out_ += rendition_.glyphs.rmacs;
            if (small_) {
                // The picture does not fit: it is written as plain lines instead of the notice.
                out_ += kRestore;
                out_ += "\x1b[H\x1b[2J";
                plain = true;
            } else {
                out_ += kRestore;
                if (MessageAfterScreen()) {
                    out_ += kBelowPicture;
                } else {
                    // The cursor stays where the program put it, shape and visibility restored.
                    const CursorState& c = Cursor();
                    out_ += "\x1b[" + std::to_string(c.row + 1) + ";" +
                            std::to_string(c.column + 1) + "H";
                }
            }
            Send();
            g_screen = 0;
            g_mouseOn = 0;
            g_keyModes = 0;
        }
        if (g_raw) {
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_savedTermios);
            g_raw = 0;
        }
        if (plain) {
            const std::string text = ScreenAsText(VideoMemory(), LocaleTextGlyphs());
            WriteAll(STDOUT_FILENO, text.data(), text.size());
        }
    }

private:
    // Sends what is queued; a failed write leaves no cell counted as shown.
    bool Send() { return SendRendered(STDOUT_FILENO, out_, state_); }

    // Reads what input there is, waiting up to TimeoutMs (-1: until something comes), and
    // decodes it. Unfinished sequences are completed by the Esc timeout; a resize or a
    // continue wakes the wait and redraws at once.
    void Pump(int timeoutMs) {
        if (g_hungUp) EndInput();
        if (ended_) return;
        const int wait = reader_.WaitMs(MonotonicMs());
        if (wait >= 0 && (timeoutMs < 0 || timeoutMs > wait)) timeoutMs = wait;
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        const int ready = poll(fds, 2, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            ended_ = true;
            return;
        }
        if (ready > 0 && fds[1].revents != 0) {
            char drain[64];
            while (read(g_wake[0], drain, sizeof drain) > 0) {
            }
        }
        if (ready > 0 && fds[0].revents != 0) {
            uint8_t buffer[512];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n > 0) {
                reader_.Add(std::span<const uint8_t>(buffer, static_cast<size_t>(n)),
                            MonotonicMs());
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                inputClosed_ = true;
            }
        }
        decoded_.clear();
        reader_.Decode(MonotonicMs(), inputClosed_, MouseReportingOn(), decoded_);
        for (const DecodedInput& input : decoded_) {
            if (input.kind == DecodedInput::kKey) {
                keys_.push_back(input.key);
            } else if (input.kind == DecodedInput::kMouse) {
                Mouse(input.mouse);
            }
        }
        if (inputClosed_ && reader_.Empty()) ended_ = true;
        if (g_hungUp) EndInput();
        if (g_redraw) Present();
    }

    // After a hang-up no key typed before it counts either: every read answers Esc.
    void EndInput() {
        ended_ = true;
        keys_.clear();
    }

    // Keeps the button state and hands press, release and drag reports to the driver.
    void Mouse(const MouseReport& report) {
        if (report.button >= 64) return;  // the wheel
        uint16_t bit = 0;
        switch (report.button & 3) {
            case 0:
                bit = 1;
                break;
            case 1:
                bit = 4;
                break;
            case 2:
                bit = 2;
                break;
            default:
                bit = 0;
                break;  // X10 release: which button is not said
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

    Rendition rendition_;
    RenderState state_;
    std::string out_;
    KeyReader reader_;
    std::vector<DecodedInput> decoded_;
    std::deque<uint16_t> keys_;
    int columns_ = 0;
    int rows_ = 0;
    uint16_t buttons_ = 0;
    bool drawing_ = false;
    bool console_ = false;
    bool consoleTerminal_ = false;
    bool inputTerminal_ = false;
    bool monochrome_ = false;
    bool mouseAllowed_ = true;
    bool reporting_ = false;
    bool mouseDelivered_ = false;
    bool inputClosed_ = false;
    bool ended_ = false;
    bool small_ = false;
    bool noticeShown_ = false;
    bool shutDown_ = false;
};

}  // namespace

bool StandardOutputIsTerminal() {
    return isatty(STDOUT_FILENO) == 1;
}

TerminalInfo QueryTerminal() {
    TerminalInfo info{isatty(STDOUT_FILENO) == 1, isatty(STDIN_FILENO) == 1, 0, 0};
    winsize ws{};
    if (info.outputIsTerminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
        info.columns = ws.ws_col;
        info.rows = ws.ws_row;
    }
    if (info.outputIsTerminal) {
        const TerminalCaps& caps = CurrentTerminalCaps(false);
        info.placesCursor = caps.placesCursor;
        info.term = caps.term;
    }
    return info;
}

bool LinuxConsoleTerm() {
    const char* term = std::getenv("TERM");
    return term != nullptr && std::strcmp(term, "linux") == 0;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n >= 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // A terminal in non-blocking mode that is full: wait until it takes more.
        pollfd pfd{fd, POLLOUT, 0};
        if (poll(&pfd, 1, -1) < 0 && errno != EINTR) return false;
        if ((pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(pfd.revents & POLLOUT)) {
            return false;
        }
    }
    return true;
}

bool MonochromeTerminal(const char* noColor, const char* term, int colours) {
    if (noColor != nullptr && *noColor != '\0') return true;
    return term == nullptr || *term == '\0' || colours < 8;
}

bool MouseReportingAllowed(const char* jubiloMouse, const char* sty) {
    if (jubiloMouse != nullptr && std::strcmp(jubiloMouse, "on") == 0) return true;
    if (jubiloMouse != nullptr && std::strcmp(jubiloMouse, "off") == 0) return false;
    // GNU screen started inside tmux keeps TMUX, so STY alone decides.
    return sty == nullptr || *sty == '\0';
}

bool LocaleIsUtf8() {
    const std::string codeset = LocaleCodeset();
    return strcasecmp(codeset.c_str(), "UTF-8") == 0 || strcasecmp(codeset.c_str(), "utf8") == 0;
}

void UsePlainOutput() {
    g_plainRequested = true;
}

void UsePlainOutputWhenSmall() {
    const TerminalInfo info = QueryTerminal();
    if (info.outputIsTerminal && !info.placesCursor) {
        UsePlainOutput();
    } else if (info.outputIsTerminal && info.columns > 0 &&
               (info.columns < kScreenColumns || info.rows < kScreenRows)) {
        UsePlainOutput();
    }
}

Backend& TerminalBackendInstance() {
    static TerminalBackend backend;
    return backend;
}

}  // namespace platform
