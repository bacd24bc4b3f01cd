// The readiness test of the printer port before a print job, and the serial line's
// initialisation.
#include "data/printer.h"
#include "manager/printer_setup.h"
#include "platform/printer_port.h"
#include "tui/messages.h"

namespace {

// After a not-ready answer of a port that has no printer because it has no setting, or
// because it is a CUPS destination and libcups could not be loaded: the line that says so.
void ShowWhatThePortLacks(uint8_t printerPort) {
    platform::PrinterPorts& ports = platform::ActivePrinterPorts();
    const std::string library = ports.MissingCupsLibrary(printerPort);
    if (!library.empty()) {
        ShowMessage(PortName(printerPort) + " not ready: libcups could not be loaded (" + library +
                    ")");
        return;
    }
    const std::string setting = ports.MissingPortSetting(printerPort);
    if (setting.empty()) return;
    ShowMessage(PortName(printerPort) + " has no printer: set " + setting +
                " to cups:QUEUE, a device or file:PATH");
}

}  // namespace

uint8_t LineParameters(uint8_t baudRate, uint8_t parity, uint8_t dataBits, uint8_t stopBits) {
    uint8_t parityBits = 0;
    if (parity == 2) parityBits = 1;  // Odd
    if (parity == 3) parityBits = 3;  // Even
    return static_cast<uint8_t>((((baudRate - 1) & 7) << 5) | (parityBits << 3) |
                                (((stopBits - 1) & 1) << 2) | ((dataBits - 1) & 3));
}

bool InitSerialPort(uint8_t port, uint8_t baudRate, uint8_t parity, uint8_t dataBits,
                    uint8_t stopBits) {
    const uint16_t answer = platform::ActivePrinterPorts().InitSerial(
        port, LineParameters(baudRate, parity, dataBits, stopBits));
    const uint8_t line = static_cast<uint8_t>(answer >> 8);
    const uint8_t modem = static_cast<uint8_t>(answer & 0xFF);
    return (line & 0xC0) != 0 && (modem & platform::kModemDataSetReady) != 0;
}

bool PrinterRefused(uint8_t status) {
    return (status & (platform::kPrinterTimeOut | platform::kPrinterIoError |
                      platform::kPrinterOutOfPaper)) != 0;
}

bool SerialRefused(uint8_t line) {
    return (line & platform::kLineTimeOut) != 0;
}

bool PrinterReady(const PrinterDefaultsRecord& d) {
    if (d.PrinterPort >= 4 && d.PrinterPort <= 7) {
        if (InitSerialPort(static_cast<uint8_t>(d.PrinterPort - 4), d.BaudRate, d.Parity,
                           d.DataBits, d.StopBits)) {
            return true;
        }
        ShowMessage(PortName(d.PrinterPort) + " not ready. Please check!");
        ShowWhatThePortLacks(d.PrinterPort);
        return false;
    }
    // A port number beyond COM4 is a parallel port that never answers.
    for (;;) {
        const uint8_t status = platform::ActivePrinterPorts().PrinterStatus(d.PrinterPort);
        if ((status & platform::kPrinterReadyStatus) == platform::kPrinterReadyStatus) return true;
        KeyCode key = 0;
        ShowIoError(160, key);
        ShowWhatThePortLacks(d.PrinterPort);
        if (key == kKeyEsc) return false;
    }
}
