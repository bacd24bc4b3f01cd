// The printer and serial ports on Linux: each port's setting names a CUPS destination, a
// device or a file; the BIOS questions get their answers from it, and the characters of a
// print job go to it. libcups is loaded only when a port needs it. The test double records
// the characters instead.
#include "platform/printer_port.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/loaded_library.h"

namespace platform {

std::string PortSettingName(uint8_t printerPort) {
    const bool serial = printerPort >= 4;
    return std::string("JUBILO_") + (serial ? "COM" : "LPT") +
           std::to_string((printerPort & 3) + 1);
}

PortSetting ParsePortSetting(const char* value) {
    if (value == nullptr || *value == 0) return {PortKind::None, ""};
    const std::string text = value;
    if (text.rfind("cups:", 0) == 0) return {PortKind::Cups, text.substr(5)};
    if (text.rfind("file:", 0) == 0) {
        const std::string path = text.substr(5);
        return {path.empty() ? PortKind::Invalid : PortKind::File, path};
    }
    if (text[0] == '/') return {PortKind::Device, text};
    return {PortKind::Invalid, text};
}

namespace {

unsigned g_writeTimeoutMs = kPrinterWriteTimeoutMs;

// The baud rates of the parameter byte's bits 7-5.
constexpr speed_t kSpeeds[8] = {B110, B150, B300, B600, B1200, B2400, B4800, B9600};
constexpr unsigned kBauds[8] = {110, 150, 300, 600, 1200, 2400, 4800, 9600};

}  // namespace

void ApplySerialParameters(struct termios& t, uint8_t parameters, bool rtsCts) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static constexpr tcflag_t kSizes[4] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[parameters & 3] | CREAD | CLOCAL;
    if (parameters & 0x04) t.c_cflag |= CSTOPB;
    switch ((parameters >> 3) & 3) {
        case 1:
            t.c_cflag |= PARENB | PARODD;
            break;
        case 3:
            t.c_cflag |= PARENB;
            break;
        default:
            break;
    }
    if (rtsCts) t.c_cflag |= CRTSCTS;
    const speed_t speed = kSpeeds[parameters >> 5];
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

namespace {

// Puts the settings of the parameter byte on the serial line Fd. False when Fd is no serial
// line.
bool ConfigureSerialLine(int fd, uint8_t parameters, bool rtsCts) {
    struct termios t {};
    if (tcgetattr(fd, &t) != 0) return false;
    ApplySerialParameters(t, parameters, rtsCts);
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

// Writes one byte to Fd, waiting up to TimeoutMs for room. SIGPIPE (a pipe whose reader went
// away) is held off and taken back, so it cannot end the program. 1 taken, 0 timed out,
// -1 failed (the connection is lost).
int WriteByte(int fd, uint8_t ch, unsigned timeoutMs) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe, &old);
    const long long deadline = static_cast<long long>(MonotonicMs()) + timeoutMs;
    int result = 0;
    for (;;) {
        const ssize_t n = write(fd, &ch, 1);
        if (n == 1) {
            result = 1;
            break;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            result = -1;
            break;
        }
        const long long left = deadline - static_cast<long long>(MonotonicMs());
        if (left <= 0) break;
        struct pollfd p {
            fd, POLLOUT, 0
        };
        // A pipe can say "full" while a small write still fits, so the write is tried again
        // after every wake, and at least every 100 ms.
        poll(&p, 1, static_cast<int>(left < 100 ? left : 100));
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            result = -1;
            break;
        }
    }
    if (result < 0) {
        const struct timespec zero {};
        while (sigtimedwait(&pipe, nullptr, &zero) > 0) {
        }
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return result;
}

// libcups, loaded when a port first needs a CUPS destination: a manager that never prints to
// one never maps it, nor the dozens of libraries it brings. The header gives the functions'
// types; the program does not link the library.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob) cancelJob = nullptr;
};

constexpr char kCupsLibraryName[] = "libcups.so.2";
// A test setting: the name of the library loaded in place of libcups.so.2, so that a test
// can see the ports of a machine without it.
constexpr char kCupsLibrarySetting[] = "JUBILO_TEST_CUPS_LIBRARY";

// The CUPS library, loaded by the first call that finds it; null while it cannot be loaded.
// A failed load is tried again at the next call, so a library installed while the manager
// runs is found. A library once loaded stays mapped: a test that names another one loads
// that one, and a job still open keeps the functions it began with.
const CupsLibrary* Cups() {
    static CupsLibrary library;
    static std::string loadedName;  // empty: not loaded
    const std::string name = LibraryToLoad(kCupsLibrarySetting, kCupsLibraryName);
    if (name == loadedName) return &library;
    loadedName.clear();
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    CupsLibrary l;
    if (!Resolve(handle, "cupsGetNamedDest", l.getNamedDest) ||
        !Resolve(handle, "cupsFreeDests", l.freeDests) ||
        !Resolve(handle, "cupsGetOption", l.getOption) ||
        !Resolve(handle, "cupsCreateJob", l.createJob) ||
        !Resolve(handle, "cupsStartDocument", l.startDocument) ||
        !Resolve(handle, "cupsWriteRequestData", l.writeRequestData) ||
        !Resolve(handle, "cupsFinishDocument", l.finishDocument) ||
        !Resolve(handle, "cupsCancelJob", l.cancelJob)) {
        dlclose(handle);
        return nullptr;
    }
    library = l;
    loadedName = name;
    return &library;
}

// The machine's ports.
class HostPrinterPorts : public PrinterPorts {
  public:
    uint8_t PrinterStatus(uint8_t port) override {
        if (port > 3) return kPrinterFailedStatus;
        const PortSetting setting = SettingOf(port);
        switch (setting.kind) {
            case PortKind::Cups:
                return CupsReady(setting.target) ? kPrinterReadyStatus : kPrinterFailedStatus;
            case PortKind::File: {
                const int fd = OpenFile(setting.target);
                if (fd < 0) return kPrinterFailedStatus;
                close(fd);
                return kPrinterReadyStatus;
            }
            case PortKind::Device:
                return DeviceStatus(setting.target);
            default:
                return kPrinterFailedStatus;
        }
    }

    uint8_t PrintCharacter(uint8_t port, uint8_t ch) override {
        if (port > 3) return kPrinterFailedStatus;
        return Send(port, ch) ? kPrinterReadyStatus : kPrinterFailedStatus;
    }

    uint16_t InitSerial(uint8_t port, uint8_t parameters) override {
        constexpr uint16_t kNotReady = kLineTimeOut << 8;
        if (port > 3) return kNotReady;
        const uint8_t p = static_cast<uint8_t>(port + 4);
        Connection& c = connections_[p];
        Close(c);
        c.parameters = parameters;
        c.configured = true;
        const PortSetting setting = SettingOf(p);
        switch (setting.kind) {
            case PortKind::Cups:
                return CupsReady(setting.target) ? ReadyAnswer(0x30) : kNotReady;
            case PortKind::File: {
                const int fd = OpenFile(setting.target);
                if (fd < 0) return kNotReady;
                close(fd);
                return ReadyAnswer(0x30);
            }
            case PortKind::Device: {
                uint8_t modem = 0;
                if (!OpenSerial(c, setting.target, modem)) return kNotReady;
                return ReadyAnswer(modem);
            }
            default:
                return kNotReady;
        }
    }

    uint8_t SendSerial(uint8_t port, uint8_t ch) override {
        if (port > 3) return kLineTimeOut;
        return Send(static_cast<uint8_t>(port + 4), ch) ? kLineReadyStatus : kLineTimeOut;
    }

    void BeginPrintJob(const std::string& title) override { title_ = title; }

    void EndPrintJob() override {
        for (Connection& c : connections_) {
            Close(c);
            c.configured = false;
        }
    }

    std::string MissingPortSetting(uint8_t printerPort) override {
        if (printerPort >= kPrinterPortCount) return "";
        if (ParsePortSetting(std::getenv(PortSettingName(printerPort).c_str())).kind !=
            PortKind::None) {
            return "";
        }
        // LPT1 without a setting is the CUPS default destination, when there is one.
        if (printerPort == 0 && DefaultDestinationExists()) return "";
        return PortSettingName(printerPort);
    }

    std::string MissingCupsLibrary(uint8_t printerPort) override {
        if (printerPort >= kPrinterPortCount) return "";
        if (ParsePortSetting(std::getenv(PortSettingName(printerPort).c_str())).kind !=
            PortKind::Cups) {
            return "";
        }
        return Cups() == nullptr ? LibraryToLoad(kCupsLibrarySetting, kCupsLibraryName) : "";
    }

  private:
    struct Connection {
        PortKind kind = PortKind::None;
        int fd = -1;
        std::string destination;  // the CUPS destination of an open job
        bool jobOpen = false;
        const CupsLibrary* cups = nullptr;  // the library of the open job
        uint8_t parameters = 0;             // the serial line's settings, once initialised
        bool configured = false;
        bool cts = false;  // the line reported CTS on: RTS/CTS handshake
    };

    // The setting of port P; LPT1 without one is the CUPS default destination if there is
    // one.
    PortSetting SettingOf(uint8_t p) const {
        PortSetting s = ParsePortSetting(std::getenv(PortSettingName(p).c_str()));
        if (s.kind == PortKind::None && p == 0 && DefaultDestinationExists()) {
            return {PortKind::Cups, ""};
        }
        return s;
    }

    static uint16_t ReadyAnswer(uint8_t modem) {
        return static_cast<uint16_t>((kLineReadyStatus << 8) | modem);
    }

    // There is a CUPS default destination (none without the CUPS library).
    static bool DefaultDestinationExists() {
        const CupsLibrary* cups = Cups();
        if (cups == nullptr) return false;
        cups_dest_t* dest = cups->getNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (dest == nullptr) return false;
        cups->freeDests(1, dest);
        return true;
    }

    // The destination Name (empty: the default) exists and accepts jobs; never without the
    // CUPS library. Destination receives its name.
    static bool CupsReady(const std::string& name, std::string* destination = nullptr) {
        const CupsLibrary* cups = Cups();
        if (cups == nullptr) return false;
        cups_dest_t* dest =
            cups->getNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
        if (dest == nullptr) return false;
        const char* accepting =
            cups->getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const bool ready = accepting == nullptr || std::strcmp(accepting, "false") != 0;
        if (destination != nullptr) *destination = dest->name;
        cups->freeDests(1, dest);
        return ready;
    }

    // Opens a file port for appending without waiting: a named pipe that nobody reads does
    // not open (the port is not ready) instead of blocking the manager for ever. Its writes
    // are then as a device's: a full pipe is waited on for the write time-out only.
    static int OpenFile(const std::string& path) {
        return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0666);
    }

    static int OpenDevice(const std::string& path) {
        return open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }

    // A device's printer status: ready when it opens and, where its driver answers,
    // reports selected, paper and no error. A USB printer has no busy signal.
    static uint8_t DeviceStatus(const std::string& path) {
        const int fd = OpenDevice(path);
        if (fd < 0) return kPrinterFailedStatus;
        uint8_t status = kPrinterReadyStatus;
        int lp = 0;
        struct stat st {};
        if (ioctl(fd, LPGETSTATUS, &lp) == 0 && fstat(fd, &st) == 0) {
            const bool usb = S_ISCHR(st.st_mode) && major(st.st_rdev) == 180;
            status = static_cast<uint8_t>(((usb || (lp & LP_PBUSY)) ? kPrinterNotBusy : 0) |
                                          (lp & LP_POUTPA ? kPrinterOutOfPaper : 0) |
                                          (lp & LP_PSELECD ? kPrinterSelected : 0) |
                                          (lp & LP_PERRORP ? 0 : kPrinterIoError));
        }
        close(fd);
        return status;
    }

    // Opens the serial line Path with the connection's settings; Modem receives the modem
    // status (a line that reports none, a pseudo-terminal, counts as DSR and CTS on). False
    // when it does not open, or reports DSR off.
    static bool OpenSerial(Connection& c, const std::string& path, uint8_t& modem) {
        const int fd = OpenDevice(path);
        if (fd < 0) return false;
        int lines = 0;
        if (ioctl(fd, TIOCMGET, &lines) == 0) {
            modem = static_cast<uint8_t>((lines & TIOCM_CAR ? 0x80 : 0) |
                                         (lines & TIOCM_RNG ? 0x40 : 0) |
                                         (lines & TIOCM_DSR ? kModemDataSetReady : 0) |
                                         (lines & TIOCM_CTS ? kModemClearToSend : 0));
            c.cts = (lines & TIOCM_CTS) != 0;
        } else {
            modem = kModemDataSetReady | kModemClearToSend;
            c.cts = false;
        }
        // Not a serial line (a printer device named for a COM port): taken as it is.
        (void)ConfigureSerialLine(fd, c.parameters, c.cts);
        if (!(modem & kModemDataSetReady)) {
            close(fd);
            return false;
        }
        c.kind = PortKind::Device;
        c.fd = fd;
        return true;
    }

    // Opens port P for the job's characters.
    bool Open(uint8_t p) {
        Connection& c = connections_[p];
        const PortSetting setting = SettingOf(p);
        switch (setting.kind) {
            case PortKind::Cups: {
                std::string name;
                if (!CupsReady(setting.target, &name)) return false;
                const CupsLibrary* cups = Cups();
                const int job =
                    cups->createJob(CUPS_HTTP_DEFAULT, name.c_str(), title_.c_str(), 0, nullptr);
                if (job <= 0) return false;
                if (cups->startDocument(CUPS_HTTP_DEFAULT, name.c_str(), job, title_.c_str(),
                                        CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
                    cups->cancelJob(name.c_str(), job);
                    return false;
                }
                c.kind = PortKind::Cups;
                c.destination = name;
                c.jobOpen = true;
                c.cups = cups;
                return true;
            }
            case PortKind::File:
                c.fd = OpenFile(setting.target);
                c.kind = PortKind::File;
                return c.fd >= 0;
            case PortKind::Device: {
                if (p >= 4 && c.configured) {
                    uint8_t modem = 0;
                    return OpenSerial(c, setting.target, modem);
                }
                c.fd = OpenDevice(setting.target);
                c.kind = PortKind::Device;
                return c.fd >= 0;
            }
            default:
                return false;
        }
    }

    unsigned TimeoutMs(uint8_t p) const {
        const Connection& c = connections_[p];
        if (p < 4 || !c.configured || c.kind != PortKind::Device) return g_writeTimeoutMs;
        return g_writeTimeoutMs + 300u * 10u * 1000u / kBauds[c.parameters >> 5];
    }

    // Sends Ch on port P; false when it was not taken. A lost connection is closed, so the
    // next try opens the port again.
    bool Send(uint8_t p, uint8_t ch) {
        Connection& c = connections_[p];
        if (c.fd < 0 && !c.jobOpen && !Open(p)) return false;
        if (c.jobOpen) {
            const char byte = static_cast<char>(ch);
            if (c.cups->writeRequestData(CUPS_HTTP_DEFAULT, &byte, 1) == HTTP_STATUS_CONTINUE) {
                return true;
            }
            Close(c);
            return false;
        }
        const int r = WriteByte(c.fd, ch, TimeoutMs(p));
        if (r < 0) Close(c);
        return r == 1;
    }

    static void Close(Connection& c) {
        if (c.jobOpen) c.cups->finishDocument(CUPS_HTTP_DEFAULT, c.destination.c_str());
        c.jobOpen = false;
        c.cups = nullptr;
        c.destination.clear();
        if (c.fd >= 0) close(c.fd);
        c.fd = -1;
        c.kind = PortKind::None;
    }

    Connection connections_[kPrinterPortCount];
    std::string title_ = "print job";
};

HostPrinterPorts& HostPorts() {
    static HostPrinterPorts ports;
    return ports;
}

PrinterPorts* g_active = nullptr;

}  // namespace

PrinterPorts& ActivePrinterPorts() {
    return g_active != nullptr ? *g_active : HostPorts();
}

void SetPrinterPorts(PrinterPorts* ports) {
    g_active = ports;
}

void SetPrinterWriteTimeoutMs(unsigned ms) {
    g_writeTimeoutMs = ms;
}

RecordingPrinterPorts::RecordingPrinterPorts() : previous_(g_active) {
    SetPrinterPorts(this);
}

RecordingPrinterPorts::~RecordingPrinterPorts() {
    SetPrinterPorts(previous_);
}

bool RecordingPrinterPorts::Take(uint8_t printerPort, uint8_t ch) {
    ++attempts;
    if (onCharacter) onCharacter(printerPort, ch);
    if (!refusals.empty()) {
        const bool refused = refusals.front();
        refusals.pop_front();
        if (refused) return false;
    }
    sent[printerPort] += static_cast<char>(ch);
    return true;
}

uint8_t RecordingPrinterPorts::PrinterStatus(uint8_t port) {
    ++statusQueries;
    return port < 4 ? printerStatus[port] : kPrinterFailedStatus;
}

uint8_t RecordingPrinterPorts::PrintCharacter(uint8_t port, uint8_t ch) {
    if (port > 3) return kPrinterFailedStatus;
    return Take(port, ch) ? kPrinterReadyStatus : kPrinterFailedStatus;
}

uint16_t RecordingPrinterPorts::InitSerial(uint8_t port, uint8_t parameters) {
    if (port > 3) return kLineTimeOut << 8;
    serialParameters[port] = parameters;
    return serialStatus[port];
}

uint8_t RecordingPrinterPorts::SendSerial(uint8_t port, uint8_t ch) {
    if (port > 3) return kLineTimeOut;
    return Take(static_cast<uint8_t>(port + 4), ch) ? kLineReadyStatus : kLineTimeOut;
}

void RecordingPrinterPorts::BeginPrintJob(const std::string& jobTitle) {
    ++jobsBegun;
    title = jobTitle;
}

void RecordingPrinterPorts::EndPrintJob() {
    ++jobsEnded;
}

std::string RecordingPrinterPorts::MissingPortSetting(uint8_t printerPort) {
    return printerPort < kPrinterPortCount ? missingSetting[printerPort] : "";
}

std::string RecordingPrinterPorts::MissingCupsLibrary(uint8_t printerPort) {
    return printerPort < kPrinterPortCount ? missingCupsLibrary[printerPort] : "";
}

}  // namespace platform
