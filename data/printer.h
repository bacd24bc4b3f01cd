// The printer files: the default printer Printer.Dft (the one 60-byte PrinterDefaults
// record, read and written by the manager), and the two printer tables the product ships,
// Printer.Nme (the names offered, 53 bytes each) and Printer.Cde (each printer's control
// codes, 268 bytes each), read only. All three lie in the current directory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "codec/records.h"

constexpr const char* kPrinterDefaultsFileName = "Printer.Dft";
constexpr const char* kPrinterNamesFileName = "Printer.Nme";
constexpr const char* kPrinterCodesFileName = "Printer.Cde";

constexpr uint16_t kPrinterDefaultsSize = 60;
constexpr uint16_t kPrinterNameEntrySize = 53;
constexpr uint16_t kPrinterCodeRecordSize = 268;

// The printer's settings as Printer.Dft stores them. The booleans stay raw bytes (readers
// test for 1), and the name keeps its raw bytes, so a record read encodes back byte for byte.
struct PrinterDefaultsRecord {
    ShortString<50> PrinterName;  // offset 0: the printer's name as shown
    int16_t PrinterIndex = 0;     // offset 51: its record (from 0) in Printer.Cde
    uint8_t ExtendedLines = 0;    // offset 53: 1 = box-drawing characters sent as they are
    uint8_t PageLength = 0;       // offset 54: printed lines per page
    uint8_t PrinterPort = 0;      // offset 55: 0..3 LPT1..LPT4, 4..7 COM1..COM4
    uint8_t BaudRate = 0;         // offset 56: 1..8 in BaudNames; 0 while parallel
    uint8_t Parity = 0;           // offset 57: 1..3 in ParityNames; 0 while parallel
    uint8_t DataBits = 0;         // offset 58: 1..4 in DataBitNames; 0 while parallel
    uint8_t StopBits = 0;         // offset 59: 1..2 in StopBitNames; 0 while parallel

    bool operator==(const PrinterDefaultsRecord&) const = default;
};

// One entry of Printer.Nme.
struct PrinterNameEntry {
    ShortString<50> EntryName;  // offset 0: shown in the printer list
    int16_t EntryIndex = 0;     // offset 51: the printer's record (from 0) in Printer.Cde

    bool operator==(const PrinterNameEntry&) const = default;
};

// Control code k (1..18) of a printer: the bytes First..Last (from 1) of CodeBytes; First 0
// means the printer has no code k.
struct CodeRange {
    uint8_t First = 0;
    uint8_t Last = 0;

    bool operator==(const CodeRange&) const = default;
};

constexpr size_t kCodeRangeCount = 18;
constexpr size_t kCodeByteCount = 180;

// One record of Printer.Cde.
struct PrinterCodeRecord {
    std::array<uint8_t, 51> Reserved{};  // offset 0: not read by the manager
    uint8_t DefaultExtendedLines = 0;    // offset 51: ExtendedLines when this printer is chosen
    std::array<CodeRange, kCodeRangeCount> CodeRanges{};  // offset 52: pair k at 52 + 2 (k - 1)
    std::array<uint8_t, kCodeByteCount> CodeBytes{};      // offset 88: positions 1..180

    bool operator==(const PrinterCodeRecord&) const = default;
};

namespace printer_layout {
constexpr size_t kPrinterName = 0;
constexpr size_t kPrinterIndex = 51;
constexpr size_t kExtendedLines = 53;
constexpr size_t kPageLength = 54;
constexpr size_t kPrinterPort = 55;
constexpr size_t kBaudRate = 56;
constexpr size_t kParity = 57;
constexpr size_t kDataBits = 58;
constexpr size_t kStopBits = 59;
static_assert(kPrinterIndex == kPrinterName + ShortString<50>::kSize);
static_assert(kStopBits + 1 == kPrinterDefaultsSize);

constexpr size_t kEntryName = 0;
constexpr size_t kEntryIndex = 51;
static_assert(kEntryIndex == kEntryName + ShortString<50>::kSize);
static_assert(kEntryIndex + 2 == kPrinterNameEntrySize);

constexpr size_t kReserved = 0;
constexpr size_t kDefaultExtendedLines = 51;
constexpr size_t kCodeRanges = 52;
constexpr size_t kCodeBytes = 88;
static_assert(kDefaultExtendedLines == kReserved + 51);
static_assert(kCodeBytes == kCodeRanges + 2 * kCodeRangeCount);
static_assert(kCodeBytes + kCodeByteCount == kPrinterCodeRecordSize);
}  // namespace printer_layout

// Records from / to their bytes at Bytes (60, 53 and 268 bytes).
PrinterDefaultsRecord DecodePrinterDefaults(const uint8_t* bytes);
void EncodePrinterDefaults(const PrinterDefaultsRecord& record, uint8_t* bytes);
PrinterNameEntry DecodePrinterNameEntry(const uint8_t* bytes);
void EncodePrinterNameEntry(const PrinterNameEntry& entry, uint8_t* bytes);
PrinterCodeRecord DecodePrinterCodeRecord(const uint8_t* bytes);
void EncodePrinterCodeRecord(const PrinterCodeRecord& record, uint8_t* bytes);

// The defaults of a new Printer.Dft: zero bytes, then "Epson", record 24, 60 lines a page.
PrinterDefaultsRecord DefaultPrinterDefaults();

// The control codes the print job sends: code k (1..16) at index k - 1, each at most 40
// bytes. Code 1 ends a page; codes 2..13 belong to the print job's tags; 14..16 have none.
constexpr int kPrinterCodeCount = 16;
constexpr size_t kPrinterCodeCapacity = 40;
using PrinterCodeTable = std::array<std::string, kPrinterCodeCount>;

// The printer settings and codes in use: the manager holds one for its whole run and hands
// it to the printer set-up and the print job.
struct PrinterState {
    PrinterDefaultsRecord Defaults;
    PrinterCodeTable Codes{};
    // The record of Printer.Cde read last: a read that fails leaves it as it was.
    PrinterCodeRecord CodeBuffer;
};

// Code K (1..16) of Codes.
inline const std::string& PrinterCode(const PrinterCodeTable& codes, int k) {
    return codes[static_cast<size_t>(k - 1)];
}

// The codes before any record is applied: all empty but code 1, the form feed 0x0C.
PrinterCodeTable BasicPrinterCodes();

// The code of pair K (1..18) of Record, when the record has one: the bytes First..Last of
// CodeBytes. A pair whose First is 0, beyond the 180 bytes or behind its Last names no
// code (false); a Last beyond 180 ends at 180, and only the first 40 bytes are kept.
bool RecordCode(const PrinterCodeRecord& record, int k, std::string& code);

// Codes 1..16 of Record put over Codes; the codes Record has none for keep their value.
void ApplyPrinterCodes(const PrinterCodeRecord& record, PrinterCodeTable& codes);

// Fills Defaults from Printer.Dft; a missing file is created holding the defaults
// (under the data folder lock, through a replacement). A short file leaves zeros behind what
// was read. Every I/O error is fatal.
void LoadPrinterDefaults(PrinterDefaultsRecord& defaults);
// Writes Defaults as the whole of Printer.Dft (a new file renamed over the old one,
// under the data folder lock). Every I/O error is fatal.
void SavePrinterDefaults(const PrinterDefaultsRecord& defaults);
// Fills Printer.Codes from record Printer.Defaults.PrinterIndex of Printer.Cde. Without the
// file: "Unable to find Printer.Cde", and only the form feed. A failed open, seek, read or
// close is reported with its file-error text and the next step is still taken; a record that
// cannot be read whole (beyond the end of the file, or a negative index) counts as a failed
// read (100), and the codes come from Printer.CodeBuffer, the last record read.
void LoadPrinterCodes(PrinterState& printer);
