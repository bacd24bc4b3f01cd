// The printer files: the record codecs, Printer.Dft's load and save, and the control codes
// of the chosen printer from Printer.Cde.
#include "data/printer.h"

#include "codec/text.h"
#include "data/reports.h"
#include "platform/dosfile.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/safefile.h"

using namespace printer_layout;


// Converts the printer records between structs and file bytes, and builds the table of control
// codes the print job uses. The codecs go field by field over the printer_layout offsets, so the
// compiler's struct padding never reaches a file. Loading the defaults may also write them,
// through the same helper as saving. LoadPrinterCodes takes its record number from the loaded
// defaults, so those must be in place first.
PrinterDefaultsRecord DecodePrinterDefaults(const uint8_t* bytes) {
    PrinterDefaultsRecord r;
    r.PrinterName.Decode(bytes + kPrinterName);
    r.PrinterIndex = GetI16(bytes + kPrinterIndex);
    r.ExtendedLines = bytes[kExtendedLines];
    r.PageLength = bytes[kPageLength];
    r.PrinterPort = bytes[kPrinterPort];
    r.BaudRate = bytes[kBaudRate];
    r.Parity = bytes[kParity];
    r.DataBits = bytes[kDataBits];
    r.StopBits = bytes[kStopBits];
    return r;
}

void EncodePrinterDefaults(const PrinterDefaultsRecord& r, uint8_t* bytes) {
    r.PrinterName.Encode(bytes + kPrinterName);
    PutI16(bytes + kPrinterIndex, r.PrinterIndex);
    bytes[kExtendedLines] = r.ExtendedLines;
    bytes[kPageLength] = r.PageLength;
    bytes[kPrinterPort] = r.PrinterPort;
    bytes[kBaudRate] = r.BaudRate;
    bytes[kParity] = r.Parity;
    bytes[kDataBits] = r.DataBits;
    bytes[kStopBits] = r.StopBits;
}

PrinterNameEntry DecodePrinterNameEntry(const uint8_t* bytes) {
    PrinterNameEntry e;
    e.EntryName.Decode(bytes + kEntryName);
    e.EntryIndex = GetI16(bytes + kEntryIndex);
    return e;
}

void EncodePrinterNameEntry(const PrinterNameEntry& e, uint8_t* bytes) {
    e.EntryName.Encode(bytes + kEntryName);
    PutI16(bytes + kEntryIndex, e.EntryIndex);
}

PrinterCodeRecord DecodePrinterCodeRecord(const uint8_t* bytes) {
    PrinterCodeRecord r;
    DecodeBytes(r.Reserved, bytes + kReserved);
    r.DefaultExtendedLines = bytes[kDefaultExtendedLines];
    for (size_t k = 0; k < kCodeRangeCount; ++k) {
        // The two ends of a pair lie side by side: k = 2, the third pair, takes bytes 56 and 57.
        r.CodeRanges[k].First = bytes[kCodeRanges + 2 * k];
        r.CodeRanges[k].Last = bytes[kCodeRanges + 2 * k + 1];
    }
    DecodeBytes(r.CodeBytes, bytes + kCodeBytes);
    return r;
}

void EncodePrinterCodeRecord(const PrinterCodeRecord& r, uint8_t* bytes) {
    EncodeBytes(r.Reserved, bytes + kReserved);
    bytes[kDefaultExtendedLines] = r.DefaultExtendedLines;
    for (size_t k = 0; k < kCodeRangeCount; ++k) {
        bytes[kCodeRanges + 2 * k] = r.CodeRanges[k].First;
        bytes[kCodeRanges + 2 * k + 1] = r.CodeRanges[k].Last;
    }
    EncodeBytes(r.CodeBytes, bytes + kCodeBytes);
}

PrinterDefaultsRecord DefaultPrinterDefaults() {
    PrinterDefaultsRecord r;  // all zero bytes, so the characters behind the name are zero
    r.PrinterName.Assign("Epson");
    r.PrinterIndex = 24;
    r.PageLength = 60;
    return r;
}

PrinterCodeTable BasicPrinterCodes() {
    PrinterCodeTable codes{};
    codes[0] = "\x0C";
    return codes;
}

bool RecordCode(const PrinterCodeRecord& record, int k, std::string& code) {
    if (k < 1 || k > static_cast<int>(kCodeRangeCount)) return false;
    const CodeRange& range = record.CodeRanges[static_cast<size_t>(k - 1)];
    const size_t first = range.First;
    // Clamped before the length is worked out: First 170 and Last 200 give 170..180, a code of 11
    // bytes.
    size_t last = range.Last > kCodeByteCount ? kCodeByteCount : range.Last;
    // With last already clamped, a First beyond 180 is also greater than last, so this one test
    // keeps the copy below inside CodeBytes. The caller's code is left unchanged on false.
    if (first == 0 || first > last) return false;
    // First 10 and Last 60 would be 51 bytes, so last becomes 10 + 40 - 1 = 49.
    if (last - first + 1 > kPrinterCodeCapacity) last = first + kPrinterCodeCapacity - 1;
    // The length is passed explicitly because a control code may contain zero bytes, which would
    // end a C string early. Positions count from 1, hence the - 1.
    code.assign(reinterpret_cast<const char*>(record.CodeBytes.data() + first - 1),
                last - first + 1);
    return true;
}

void ApplyPrinterCodes(const PrinterCodeRecord& record, PrinterCodeTable& codes) {
    // Stops at 16 although a record holds 18 pairs: the table has 16 entries, and a further step
    // would write behind its end.
    for (int k = 1; k <= kPrinterCodeCount; ++k) {
        std::string code;
        if (RecordCode(record, k, code)) codes[static_cast<size_t>(k - 1)] = code;
    }
}

namespace {

// Writes Record as the whole of Printer.Dft: a new file beside the old one, renamed over it,
// under the data folder lock. Every failure is fatal, and the old file stays as it was.
void WritePrinterDefaults(const PrinterDefaultsRecord& record) {
    // Lives until the function returns, so the lock covers the whole replacement; its error is
    // checked before anything is written.
    platform::DataWriteLock lock;
    platform::CheckIo(lock.DosError());
    uint8_t bytes[kPrinterDefaultsSize] = {};
    EncodePrinterDefaults(record, bytes);
    platform::CheckIo(platform::ReplaceFile(kPrinterDefaultsFileName,
                                            platform::BytesOf(bytes, kPrinterDefaultsSize)));
}

}  // namespace

void LoadPrinterDefaults(PrinterDefaultsRecord& defaults) {
    if (!FileExists(kPrinterDefaultsFileName)) {
        defaults = DefaultPrinterDefaults();
        WritePrinterDefaults(defaults);
        return;
    }
    uint8_t bytes[kPrinterDefaultsSize] = {};
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kPrinterDefaultsFileName, platform::OpenMode::Read));
    // A short read keeps what was read, zeros behind it.
    uint32_t got = 0;
    (void)platform::DosRead(file, bytes, kPrinterDefaultsSize, got);
    platform::CheckIo(platform::DosClose(file));
    defaults = DecodePrinterDefaults(bytes);
}

void SavePrinterDefaults(const PrinterDefaultsRecord& defaults) {
    WritePrinterDefaults(defaults);
}

void LoadPrinterCodes(PrinterState& printer) {
    // Resetting first keeps codes of a previously chosen printer from surviving where the new
    // record has none.
    printer.Codes = BasicPrinterCodes();
    if (!FileExists(kPrinterCodesFileName)) {
        ReportDataMessage("Unable to find Printer.Cde");
        return;
    }
    // Counts records from 0: index 24 starts at byte 24 x 268 = 6432.
    const int16_t index = printer.Defaults.PrinterIndex;
    platform::DosFile file;
    int rc = platform::DosOpen(file, kPrinterCodesFileName, platform::OpenMode::Read);
    if (rc != 0) ReportFileError(rc);
    // A negative record number has no place in the file: the seek fails as a read would.
    rc = index < 0 ? platform::kErrDiskRead
                   : platform::DosSeek(file, static_cast<uint32_t>(index) * kPrinterCodeRecordSize);
    if (rc != 0) ReportFileError(rc);
    uint8_t bytes[kPrinterCodeRecordSize] = {};
    uint32_t got = 0;
    rc = index < 0 ? platform::kErrDiskRead
                   : platform::DosRead(file, bytes, kPrinterCodeRecordSize, got);
    // A read that meets the end of the file can succeed with fewer bytes. Turning that into an
    // error keeps a partial record from being decoded over CodeBuffer.
    if (rc == 0 && got < kPrinterCodeRecordSize) rc = platform::kErrDiskRead;  // not whole
    if (rc == 0) {
        printer.CodeBuffer = DecodePrinterCodeRecord(bytes);
    } else {
        ReportFileError(rc);
    }
    rc = platform::DosClose(file);
    if (rc != 0) ReportFileError(rc);
    // Runs after a failed read as well. If no record was ever read, each range in CodeBuffer still
    // has First 0, so RecordCode refuses them all and the basic table stays as it is.
    ApplyPrinterCodes(printer.CodeBuffer, printer.Codes);
}
