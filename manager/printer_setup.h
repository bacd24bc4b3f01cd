// The printer set-up: the printer dialog (PrinterSetup, declared with the other tools in
// editors.h) with its printer list, the serial window, the five small pick lists, the values
// shown in the windows of cPrint.WIN, and the readiness test of the port run before a print
// job.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/printer.h"
#include "tui/messages.h"

constexpr const char* kPrintWindowFile = "cPrint";

// The value tables, numbered from 1 (PortNames by PrinterPort + 1).
extern const std::array<std::string, 8> PortNames;
extern const std::array<std::string, 8> BaudNames;
extern const std::array<std::string, 3> ParityNames;
extern const std::array<std::string, 4> DataBitNames;
extern const std::array<std::string, 2> StopBitNames;

// The text of PrinterPort's port (empty for a number beyond COM4).
std::string PortName(uint8_t printerPort);

// LoadPrinterDefaults, except that a missing Printer.Dft is made only when the data folder is
// free at once: while a daily run holds it the defaults serve from memory, and the next save
// of the set-up writes the file.
void UsePrinterDefaults(PrinterDefaultsRecord& defaults);

// Shows value N (1 name, 2 extended lines, 3 page length, 4 port) of Defaults in the
// printer window, in Attr.
void ShowPrinterValue(const PrinterDefaultsRecord& defaults, int n, uint8_t attr);
// The four values at rest, in ColourRole6.
void ShowPrinterValues(const PrinterDefaultsRecord& defaults);

// The serial window over the printer window: baud rate, parity, data bits and stop bits of
// Defaults, each from its drop-down list; stored values out of range first become
// 4800, None, 7 Bits and One.
void SerialSettings(PrinterDefaultsRecord& defaults);

// The line-parameter byte of the serial service: bits 7-5 BaudRate - 1, bits 4-3 the parity
// (None 00, Odd 01, Even 11), bit 2 StopBits - 1, bits 1-0 DataBits - 1.
uint8_t LineParameters(uint8_t baudRate, uint8_t parity, uint8_t dataBits, uint8_t stopBits);

// Initialises serial port Port (0 = COM1 .. 3 = COM4) with the settings; true when it is
// ready: the line status has bit 7 or bit 6 set and the modem status data set ready.
bool InitSerialPort(uint8_t port, uint8_t baudRate, uint8_t parity, uint8_t dataBits,
                    uint8_t stopBits);

// The port of Defaults.PrinterPort can take a print job. A serial port that is not ready: "COMn not
// ready. Please check!". A parallel port that is not ready: "Printer not responding. Please
// check!", asked again after every key but Esc. A port without a setting then says which
// setting to make.
bool PrinterReady(const PrinterDefaultsRecord& defaults);

// Whether status byte Status of the printer service says the character was not taken (time
// out, I/O error or out of paper), and line status Line of the serial service the same.
bool PrinterRefused(uint8_t status);
bool SerialRefused(uint8_t line);
