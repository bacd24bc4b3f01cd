// The printer ports: the settings, and the machine's ports on files, missing devices, a
// serial line (a pseudo-terminal) and a device that stops taking bytes (a pipe).
#include "platform/printer_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

using platform::ActivePrinterPorts;
using platform::PortKind;

TEST(PortSettings, NamesOfThePorts) {
    const char* names[] = {"JUBILO_LPT1", "JUBILO_LPT2", "JUBILO_LPT3", "JUBILO_LPT4",
                           "JUBILO_COM1", "JUBILO_COM2", "JUBILO_COM3", "JUBILO_COM4"};
    for (uint8_t p = 0; p < 8; ++p) EXPECT_EQ(platform::PortSettingName(p), names[p]);
}

TEST(PortSettings, WhatASettingNames) {
    struct Case {
        const char* value;
        PortKind kind;
        const char* target;
    };
    const Case cases[] = {
        {nullptr, PortKind::None, ""},
        {"", PortKind::None, ""},
        {"cups:office", PortKind::Cups, "office"},
        {"cups:", PortKind::Cups, ""},
        {"/dev/usb/lp0", PortKind::Device, "/dev/usb/lp0"},
        {"/dev/ttyS1", PortKind::Device, "/dev/ttyS1"},
        {"file:/srv/bbs/print.txt", PortKind::File, "/srv/bbs/print.txt"},
        {"file:out.prn", PortKind::File, "out.prn"},
        {"file:", PortKind::Invalid, ""},
        {"lp0", PortKind::Invalid, "lp0"},
        {"CUPS:office", PortKind::Invalid, "CUPS:office"},
    };
    for (const Case& c : cases) {
        const platform::PortSetting s = platform::ParsePortSetting(c.value);
        EXPECT_EQ(s.kind, c.kind) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(s.target, c.target) << (c.value ? c.value : "(unset)");
    }
}

// Each case starts with no port set, no CUPS scheduler to ask (a socket that is not there),
// a short write timeout and a folder of its own.
class HostPortTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/jubilo_ports_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        for (uint8_t p = 0; p < 8; ++p) unsetenv(platform::PortSettingName(p).c_str());
        setenv("CUPS_SERVER", (dir_ / "no-cups.sock").c_str(), 1);
        platform::SetPrinterWriteTimeoutMs(200);
    }
    void TearDown() override {
        ActivePrinterPorts().EndPrintJob();
        for (uint8_t p = 0; p < 8; ++p) unsetenv(platform::PortSettingName(p).c_str());
        unsetenv("CUPS_SERVER");
        unsetenv("JUBILO_TEST_CUPS_LIBRARY");
        platform::SetPrinterWriteTimeoutMs(platform::kPrinterWriteTimeoutMs);
        std::filesystem::remove_all(dir_);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::path dir_;
};

TEST_F(HostPortTest, AFilePortAppendsTheBytes) {
    const auto out = dir_ / "print.prn";
    std::ofstream(out) << "before\n";
    setenv("JUBILO_LPT2", ("file:" + out.string()).c_str(), 1);
    auto& ports = ActivePrinterPorts();
    EXPECT_EQ(ports.PrinterStatus(1), platform::kPrinterReadyStatus);
    EXPECT_EQ(ports.MissingPortSetting(1), "");
    ports.BeginPrintJob("test");
    for (char c : std::string("\x1B"
                              "E1\r\n")) {
        EXPECT_EQ(ports.PrintCharacter(1, static_cast<uint8_t>(c)), platform::kPrinterReadyStatus);
    }
    ports.EndPrintJob();
    EXPECT_EQ(Read(out),
              "before\n\x1B"
              "E1\r\n");
}

TEST_F(HostPortTest, PortsWithoutAPrinterAreNotReadyAndNameTheirSetting) {
    auto& ports = ActivePrinterPorts();
    EXPECT_EQ(ports.MissingPortSetting(0), "JUBILO_LPT1") << "no CUPS default destination";
    EXPECT_EQ(ports.MissingPortSetting(6), "JUBILO_COM3");
    EXPECT_NE(ports.PrinterStatus(0) & 0x90, 0x90);
    EXPECT_EQ(ports.InitSerial(2, 0xE3) >> 8, platform::kLineTimeOut);
    EXPECT_EQ(ports.SendSerial(2, 'x'), platform::kLineTimeOut);

    // A device that is not there, and a file in a folder that is not there: not ready, but
    // they have their setting.
    setenv("JUBILO_LPT3", (dir_ / "lp9").c_str(), 1);
    setenv("JUBILO_COM1", (dir_ / "ttyUSB9").c_str(), 1);
    setenv("JUBILO_LPT4", ("file:" + (dir_ / "none" / "x.prn").string()).c_str(), 1);
    for (uint8_t lpt : {uint8_t{2}, uint8_t{3}}) {
        EXPECT_NE(ports.PrinterStatus(lpt) & 0x90, 0x90) << int(lpt);
        EXPECT_EQ(ports.PrintCharacter(lpt, 'x') & 0x09, 0x09) << int(lpt);
        EXPECT_EQ(ports.MissingPortSetting(lpt), "") << int(lpt);
    }
    const uint16_t answer = ports.InitSerial(0, 0xE3);
    EXPECT_EQ(answer & platform::kModemDataSetReady, 0);
    EXPECT_EQ(ports.MissingPortSetting(4), "");
    // A setting that names nothing the ports know.
    setenv("JUBILO_LPT2", "lp0", 1);
    EXPECT_NE(ports.PrinterStatus(1) & 0x90, 0x90);
}

// A CUPS port where the CUPS library cannot be loaded (not there, or without its functions)
// is never ready and names the library; the same port with the library is not ready only
// because no scheduler answers. LPT1 without a setting then has no default destination, and
// names its setting as before.
TEST_F(HostPortTest, ACupsPortWithoutTheLibraryNamesIt) {
    struct Case {
        const char* library;  // null: the machine's libcups
        bool loads;
    };
    const Case cases[] = {
        {nullptr, true},
        {"libjubilo-no-such-cups.so.2", false},
        {"libm.so.6", false},
    };
    auto& ports = ActivePrinterPorts();
    for (const Case& c : cases) {
        const std::string name = c.library != nullptr ? c.library : "libcups.so.2";
        if (c.library != nullptr) {
            setenv("JUBILO_TEST_CUPS_LIBRARY", c.library, 1);
        } else {
            unsetenv("JUBILO_TEST_CUPS_LIBRARY");
        }
        unsetenv("JUBILO_LPT1");
        EXPECT_EQ(ports.MissingCupsLibrary(0), "") << name << ": no setting, no CUPS port";
        EXPECT_EQ(ports.MissingPortSetting(0), "JUBILO_LPT1") << name;
        setenv("JUBILO_LPT1", "cups:office", 1);
        setenv("JUBILO_COM2", "cups:", 1);
        EXPECT_EQ(ports.MissingCupsLibrary(0), c.loads ? "" : name);
        EXPECT_EQ(ports.MissingCupsLibrary(5), c.loads ? "" : name);
        EXPECT_EQ(ports.MissingCupsLibrary(1), "") << name << ": LPT2 has no setting";
        EXPECT_EQ(ports.MissingPortSetting(0), "") << name;
        EXPECT_EQ(ports.PrinterStatus(0), platform::kPrinterFailedStatus) << name;
        ports.BeginPrintJob("test");
        EXPECT_EQ(ports.PrintCharacter(0, 'x'), platform::kPrinterFailedStatus) << name;
        EXPECT_EQ(ports.InitSerial(1, 0xE3) >> 8, platform::kLineTimeOut) << name;
        ports.EndPrintJob();
    }
}

// A file port that is a named pipe nobody reads is not ready at once on either kind of port
// (opening it must not wait for a reader); once read, it takes the bytes.
TEST_F(HostPortTest, AFilePortOnAPipeWithoutAReaderIsNotReady) {
    const auto fifo = dir_ / "printer.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string setting = "file:" + fifo.string();
    setenv("JUBILO_LPT1", setting.c_str(), 1);
    setenv("JUBILO_COM2", setting.c_str(), 1);
    auto& ports = ActivePrinterPorts();
    EXPECT_EQ(ports.PrinterStatus(0), platform::kPrinterFailedStatus);
    EXPECT_EQ(ports.InitSerial(1, 0xE3) >> 8, platform::kLineTimeOut);
    ports.BeginPrintJob("pipe");
    EXPECT_EQ(ports.PrintCharacter(0, 'x') & 0x09, 0x09);
    EXPECT_EQ(ports.SendSerial(1, 'x'), platform::kLineTimeOut);

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(ports.PrinterStatus(0), platform::kPrinterReadyStatus);
    EXPECT_EQ(ports.PrintCharacter(0, 'y'), platform::kPrinterReadyStatus);
    ports.EndPrintJob();
    char buf[8];
    EXPECT_EQ(read(reader, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 'y');
    close(reader);
}

// A pseudo-terminal pair: the program's side is the serial line, the master the printer.
struct Pty {
    int master = -1;
    int slave = -1;  // held open, so the line keeps its settings between the program's opens
    std::string path;
    Pty() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        path = ptsname(master);
        slave = open(path.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Pty() {
        close(slave);
        close(master);
    }
    std::string ReadAvailable() const {
        std::string got;
        char buf[256];
        fcntl(master, F_SETFL, O_NONBLOCK);
        for (int i = 0; i < 50; ++i) {
            const ssize_t n = read(master, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (!got.empty()) break;
            usleep(10000);
        }
        return got;
    }
};

TEST(SerialSettings, TheParameterByteGivesTheLine) {
    // The parameter byte: bits 7-5 baud, 4-3 parity (00 none, 01 odd, 11 even, 10 none too),
    // bit 2 two stop bits, bits 1-0 data bits less 5.
    struct Line {
        uint8_t parameters;
        speed_t speed;
        tcflag_t size;
        const char* parity;
        bool twoStops;
    };
    const Line lines[] = {
        {0xFB, B9600, CS8, "even", false},  // 111 11 0 11
        {0xC2, B4800, CS7, "none", false},  // 110 00 0 10
        {0x0C, B110, CS5, "odd", true},     // 000 01 1 00
        {0x71, B600, CS6, "none", false},   // 011 10 0 01
        {0x27, B150, CS8, "none", true},    // 001 00 1 11
    };
    for (const Line& l : lines) {
        struct termios t {};
        t.c_iflag = ICRNL | IXON | IXOFF | ISTRIP;
        t.c_oflag = OPOST | ONLCR;
        t.c_lflag = ICANON | ECHO | ISIG;
        t.c_cflag = CS8 | PARENB | PARODD | CSTOPB | CRTSCTS;
        platform::ApplySerialParameters(t, l.parameters, false);
        EXPECT_EQ(cfgetospeed(&t), l.speed) << int(l.parameters);
        EXPECT_EQ(cfgetispeed(&t), l.speed) << int(l.parameters);
        EXPECT_EQ(t.c_cflag & CSIZE, l.size) << int(l.parameters);
        const std::string parity = !(t.c_cflag & PARENB)  ? "none"
                                   : (t.c_cflag & PARODD) ? "odd"
                                                          : "even";
        EXPECT_EQ(parity, l.parity) << int(l.parameters);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, l.twoStops) << int(l.parameters);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << "bytes go out unchanged";
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u) << "no XON/XOFF";
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    }
    struct termios t {};
    platform::ApplySerialParameters(t, 0xE3, true);
    EXPECT_NE(t.c_cflag & CRTSCTS, 0u) << "handshake where the line has CTS";
}

TEST_F(HostPortTest, ASerialLineGetsItsSettingsAndTheBytesUnchanged) {
    // A pseudo-terminal keeps the speed and the stop bits it is given (it always has 8 data
    // bits and no parity).
    Pty pty;
    ASSERT_GE(pty.slave, 0);
    setenv("JUBILO_COM2", pty.path.c_str(), 1);
    auto& ports = ActivePrinterPorts();
    for (const auto& [parameters, speed, twoStops] :
         {std::tuple{uint8_t{0xC2}, B4800, false}, std::tuple{uint8_t{0x07}, B110, true}}) {
        const uint16_t answer = ports.InitSerial(1, parameters);
        EXPECT_NE((answer >> 8) & 0xC0, 0) << int(parameters);
        EXPECT_NE(answer & platform::kModemDataSetReady, 0) << "a pseudo-terminal is ready";
        struct termios t {};
        ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed) << int(parameters);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, twoStops) << int(parameters);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
    }
    ports.BeginPrintJob("serial");
    const std::string bytes =
        "\x1B"
        "x\x01"
        "Line\r\n\x0C";
    for (char c : bytes) {
        EXPECT_EQ(ports.SendSerial(1, static_cast<uint8_t>(c)), platform::kLineReadyStatus);
    }
    EXPECT_EQ(pty.ReadAvailable(), bytes);
    ports.EndPrintJob();
}

TEST_F(HostPortTest, ADeviceThatStopsTakingBytesRefusesTheCharacterUntilItTakesAgain) {
    const auto fifo = dir_ / "lp0";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto& ports = ActivePrinterPorts();
    setenv("JUBILO_LPT1", fifo.c_str(), 1);
    EXPECT_NE(ports.PrinterStatus(0) & 0x90, 0x90) << "no reader: the device is not there";

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(fcntl(reader, F_SETPIPE_SZ, 4096), 4096);
    const int room = fcntl(reader, F_GETPIPE_SZ);
    EXPECT_EQ(ports.PrinterStatus(0), platform::kPrinterReadyStatus);
    ports.BeginPrintJob("pipe");
    int taken = 0;
    while (taken <= room && ports.PrintCharacter(0, 'a') == platform::kPrinterReadyStatus) ++taken;
    EXPECT_EQ(taken, room) << "every byte up to the full pipe, then one not taken";
    EXPECT_EQ(ports.PrintCharacter(0, 'b') & 0x09, 0x09) << "still full: refused again";
    char buf[8192];
    EXPECT_EQ(read(reader, buf, sizeof buf), room);
    EXPECT_EQ(ports.PrintCharacter(0, 'c'), platform::kPrinterReadyStatus) << "taken again";
    EXPECT_EQ(read(reader, buf, sizeof buf), 1);
    EXPECT_EQ(buf[0], 'c');

    // The reader goes away: refused, and the program goes on (no SIGPIPE).
    close(reader);
    EXPECT_EQ(ports.PrintCharacter(0, 'd') & 0x09, 0x09);
    EXPECT_EQ(ports.PrintCharacter(0, 'e') & 0x09, 0x09) << "opened again: still no reader";
    ports.EndPrintJob();
}

TEST(RecordingPorts, TakeTheBytesAndRefuseAsTold) {
    platform::RecordingPrinterPorts ports;
    EXPECT_EQ(&ActivePrinterPorts(), &ports);
    ports.refusals = {false, true, false};
    EXPECT_EQ(ports.PrintCharacter(2, 'a'), platform::kPrinterReadyStatus);
    EXPECT_EQ(ports.PrintCharacter(2, 'b') & 0x09, 0x09);
    EXPECT_EQ(ports.SendSerial(3, 'c'), platform::kLineReadyStatus);
    EXPECT_EQ(ports.SendSerial(3, 'd'), platform::kLineReadyStatus);
    EXPECT_EQ(ports.sent[2], "a");
    EXPECT_EQ(ports.sent[7], "cd");
    EXPECT_EQ(ports.attempts, 4u);
}

}  // namespace
