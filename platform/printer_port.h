// The printer and serial ports: the BIOS printer service (status, print a character) and
// serial service (initialise, send a character) as the print job uses them, answered on
// Linux from the port settings JUBILO_LPT1..JUBILO_LPT4 and JUBILO_COM1..JUBILO_COM4: a
// CUPS destination (one raw job per print job, through libcups, loaded when a port first
// needs it), a device (a USB or parallel printer, a serial line) or a file the bytes are
// appended to. A test double takes the bytes instead.
#pragma once

#include <termios.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform {

// The printer status byte (printer services 00h and 02h).
constexpr uint8_t kPrinterTimeOut = 0x01;
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterNotBusy = 0x80;
// What a printer that can take the job answers: not busy and selected.
constexpr uint8_t kPrinterReadyStatus = kPrinterNotBusy | kPrinterSelected;
// What a port answers for a character it did not take, and for no printer at all.
constexpr uint8_t kPrinterFailedStatus = kPrinterTimeOut | kPrinterIoError;

// The serial line status (high byte of service 00h's answer, service 01h's answer) and the
// modem status (low byte of service 00h's answer).
constexpr uint8_t kLineTimeOut = 0x80;       // 01h: the character was not sent
constexpr uint8_t kLineShifterEmpty = 0x40;  // transmitter shift register empty
constexpr uint8_t kLineHoldingEmpty = 0x20;  // transmitter holding register empty
constexpr uint8_t kModemDataSetReady = 0x20;
constexpr uint8_t kModemClearToSend = 0x10;
constexpr uint8_t kLineReadyStatus = kLineShifterEmpty | kLineHoldingEmpty;

// The ports 0..7 of the printer settings: 0..3 LPT1..LPT4, 4..7 COM1..COM4.
constexpr uint8_t kPrinterPortCount = 8;

// What a port setting names.
enum class PortKind {
    None,     // no setting (or an empty one)
    Cups,     // "cups:QUEUE", or "cups:" for the default destination (Target empty)
    Device,   // a device path, written directly: a printer or a serial line
    File,     // "file:PATH": the bytes are appended to PATH
    Invalid,  // anything else: a port that is never ready
};

struct PortSetting {
    PortKind kind = PortKind::None;
    std::string target;  // the queue name or the path
};

// The setting's variable of port PrinterPort (0..7): "JUBILO_LPT1" .. "JUBILO_COM4".
std::string PortSettingName(uint8_t printerPort);
// A setting's value (null: not set). A device path is an absolute path.
PortSetting ParsePortSetting(const char* value);

// The settings of a serial line from the parameter byte (see InitSerial) put into T: raw
// bytes (no character changed on the way in or out, no XON/XOFF), the speed, the parity, the
// stop bits and the data bits, the modem lines ignored for opening; RTS/CTS handshake when
// RtsCts (the line reported CTS on).
void ApplySerialParameters(struct termios& t, uint8_t parameters, bool rtsCts);

// The eight ports as the print job sees them.
class PrinterPorts {
  public:
    virtual ~PrinterPorts() = default;
    // Printer service 02h: the status of parallel port Port (0 = LPT1 .. 3 = LPT4).
    virtual uint8_t PrinterStatus(uint8_t port) = 0;
    // Printer service 00h: prints Ch on parallel port Port; the status afterwards, with
    // kPrinterTimeOut and kPrinterIoError set when the character was not taken.
    virtual uint8_t PrintCharacter(uint8_t port, uint8_t ch) = 0;
    // Serial service 00h: initialises serial port Port (0 = COM1 .. 3 = COM4) with the
    // line-parameter byte (bits 7-5 the baud rate 110..9600, bits 4-3 the parity: 00 or 10
    // none, 01 odd, 11 even; bit 2 two stop bits; bits 1-0 the data bits less 5); the line
    // status in the high byte, the modem status in the low byte.
    virtual uint16_t InitSerial(uint8_t port, uint8_t parameters) = 0;
    // Serial service 01h: sends Ch on serial port Port; the line status, with kLineTimeOut set
    // when the character was not sent.
    virtual uint8_t SendSerial(uint8_t port, uint8_t ch) = 0;
    // A print job begins (Title names it where the destination keeps a title) and ends: at
    // the end whatever the job opened is closed, and a CUPS job is complete.
    virtual void BeginPrintJob(const std::string& title) = 0;
    virtual void EndPrintJob() = 0;
    // The variable a sysop sets to give port PrinterPort (0..7) a printer, when the port has
    // no printer because it has no setting; empty when it has one.
    virtual std::string MissingPortSetting(uint8_t printerPort) = 0;
    // The name of the CUPS library, when port PrinterPort is set to a CUPS destination and
    // the library could not be loaded (the port is then never ready); empty otherwise.
    virtual std::string MissingCupsLibrary(uint8_t printerPort) = 0;
};

// The ports in use: the machine's own unless a test double is installed.
PrinterPorts& ActivePrinterPorts();
void SetPrinterPorts(PrinterPorts* ports);

// How long the machine's ports wait for a character to be taken before they answer that it
// was not: 5 seconds, for a serial line also the time the line needs for 300 characters.
// Tests set a shorter time.
constexpr unsigned kPrinterWriteTimeoutMs = 5000;
void SetPrinterWriteTimeoutMs(unsigned ms);

// The test double: it installs itself as the active ports and puts the previous ones back
// when it goes. Each port records the bytes it took; the statuses it answers are set by the
// test, and Refusals decides character by character whether one is taken.
class RecordingPrinterPorts : public PrinterPorts {
  public:
    RecordingPrinterPorts();
    ~RecordingPrinterPorts() override;
    RecordingPrinterPorts(const RecordingPrinterPorts&) = delete;
    RecordingPrinterPorts& operator=(const RecordingPrinterPorts&) = delete;

    std::string sent[kPrinterPortCount];  // bytes taken, by port 0..7
    uint8_t printerStatus[4] = {kPrinterReadyStatus, kPrinterReadyStatus, kPrinterReadyStatus,
                                kPrinterReadyStatus};
    uint16_t serialStatus[4] = {0x6030, 0x6030, 0x6030, 0x6030};
    int serialParameters[4] = {-1, -1, -1, -1};  // the byte of the last InitSerial
    std::string missingSetting[kPrinterPortCount];
    std::string missingCupsLibrary[kPrinterPortCount];
    // One answer per character tried, oldest first: true = not taken. Empty: taken.
    std::deque<bool> refusals;
    unsigned attempts = 0;  // characters tried, taken or not
    unsigned statusQueries = 0;
    unsigned jobsBegun = 0;
    unsigned jobsEnded = 0;
    std::string title;
    // Called for every character tried, before it is taken or refused.
    std::function<void(uint8_t printerPort, uint8_t ch)> onCharacter;

    uint8_t PrinterStatus(uint8_t port) override;
    uint8_t PrintCharacter(uint8_t port, uint8_t ch) override;
    uint16_t InitSerial(uint8_t port, uint8_t parameters) override;
    uint8_t SendSerial(uint8_t port, uint8_t ch) override;
    void BeginPrintJob(const std::string& jobTitle) override;
    void EndPrintJob() override;
    std::string MissingPortSetting(uint8_t printerPort) override;
    std::string MissingCupsLibrary(uint8_t printerPort) override;

  private:
    bool Take(uint8_t printerPort, uint8_t ch);
    PrinterPorts* previous_;
};

}  // namespace platform
