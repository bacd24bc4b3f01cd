// make_printers: builds the printer tables Printer.Nme and Printer.Cde from their readable
// source. Usage: make_printers SOURCE NAMES_OUTPUT CODES_OUTPUT.
//
// The source is lines of blank-separated words; "#" starts a comment line. A record starts
// with
//   record N extended yes|no
// (records numbered 0, 1, 2, ... in order; "extended" is the record's DefaultExtendedLines),
// followed by its lines:
//   name "TEXT"        a name the printer list shows for this record (at least one; at most
//                      50 characters of printable ASCII)
//   CODE BYTE...       one control code: CODE is FF BON BOFF CON COFF UON UOFF DWON DWOFF
//                      LPI6 LPI8 LQON LQOFF (codes 1..13, in the print job's tag order) or
//                      RESET ITON ITOFF (codes 14..16); each BYTE is a number (decimal or
//                      0x..), an ASCII control name (ESC, FF, SI, SO, DC2, DC4, FS, GS, RS,
//                      US, CR, LF, NUL) or a "text" of printable ASCII, one byte per character
// A code may hold at most 40 bytes and a record's codes 180 in all. Printer.Nme lists every
// name, ordered by name (ignoring case); Printer.Cde holds the records in number order, each
// with its first name in the reserved bytes in front.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/printer.h"
#include "platform/safefile.h"
#include "tools/source_text.h"

namespace {

using sourcetext::Fail;
using sourcetext::Number;
using sourcetext::Source;
using sourcetext::Words;

bool IsText(const std::string& word) {
    return !word.empty() && word[0] == '"';
}

std::string TextOf(const Source& src, const std::string& word) {
    std::string text = word.substr(1);
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) Fail(src, "a text holds printable ASCII only");
    }
    return text;
}

// The code numbers by name, as the print job's tags use them.
const std::map<std::string, int> kCodeNumbers = {
    {"FF", 1},     {"BON", 2},    {"BOFF", 3},  {"CON", 4},    {"COFF", 5},  {"UON", 6},
    {"UOFF", 7},   {"DWON", 8},   {"DWOFF", 9}, {"LPI6", 10},  {"LPI8", 11}, {"LQON", 12},
    {"LQOFF", 13}, {"RESET", 14}, {"ITON", 15}, {"ITOFF", 16},
};

const std::map<std::string, uint8_t> kControlNames = {
    {"NUL", 0x00}, {"LF", 0x0A},  {"FF", 0x0C},  {"CR", 0x0D},  {"SO", 0x0E},
    {"SI", 0x0F},  {"DC2", 0x12}, {"DC4", 0x14}, {"ESC", 0x1B}, {"FS", 0x1C},
    {"GS", 0x1D},  {"RS", 0x1E},  {"US", 0x1F},
};

struct Record {
    int number = -1;
    bool extended = false;
    std::vector<std::string> names;
    std::map<int, std::string> codes;
};

std::string CodeBytes(const Source& src, const std::vector<std::string>& words) {
    std::string bytes;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (IsText(w)) {
            bytes += TextOf(src, w);
        } else if (kControlNames.count(w)) {
            bytes += static_cast<char>(kControlNames.at(w));
        } else {
            bytes += static_cast<char>(Number(src, w, 0, 255));
        }
    }
    if (bytes.empty()) Fail(src, words[0] + " without its bytes");
    if (bytes.size() > kPrinterCodeCapacity) {
        Fail(src, words[0] + " is longer than " + std::to_string(kPrinterCodeCapacity) + " bytes");
    }
    return bytes;
}

std::vector<Record> ReadSource(const std::string& path) {
    std::ifstream in(path);
    Source src{path, 0};
    if (!in) Fail(src, "cannot be read");
    std::vector<Record> records;
    std::string line;
    while (std::getline(in, line)) {
        ++src.line;
        const std::vector<std::string> words = Words(src, line);
        if (words.empty() || words[0][0] == '#') continue;
        const std::string& what = words[0];
        if (what == "record") {
            if (words.size() != 4 || words[2] != "extended" ||
                (words[3] != "yes" && words[3] != "no")) {
                Fail(src, "expected: record N extended yes|no");
            }
            Record r;
            r.number = Number(src, words[1], 0, 0x7FFF);
            if (r.number != static_cast<int>(records.size())) {
                Fail(src, "record " + words[1] + " out of order: expected record " +
                              std::to_string(records.size()));
            }
            r.extended = words[3] == "yes";
            records.push_back(r);
            continue;
        }
        if (records.empty()) Fail(src, what + " before the first record");
        Record& r = records.back();
        if (what == "name") {
            if (words.size() != 2 || !IsText(words[1])) Fail(src, "expected: name \"TEXT\"");
            const std::string name = TextOf(src, words[1]);
            if (name.empty() || name.size() > 50) Fail(src, "a name holds 1 to 50 characters");
            r.names.push_back(name);
        } else if (kCodeNumbers.count(what)) {
            const int k = kCodeNumbers.at(what);
            if (r.codes.count(k)) Fail(src, what + " given twice");
            r.codes[k] = CodeBytes(src, words);
        } else {
            Fail(src, "unknown line: " + what);
        }
    }
    if (records.empty()) Fail(src, "no record");
    for (const Record& r : records) {
        if (r.names.empty()) {
            Fail(Source{path, 0}, "record " + std::to_string(r.number) + " has no name");
        }
    }
    return records;
}

PrinterCodeRecord Encode(const Record& r) {
    PrinterCodeRecord out;
    PutShortString(out.Reserved.data(), 50, r.names.front());
    out.DefaultExtendedLines = r.extended ? 1 : 0;
    size_t used = 0;
    for (const auto& [k, bytes] : r.codes) {
        if (used + bytes.size() > kCodeByteCount) {
            Fail(Source{"record " + std::to_string(r.number), 0},
                 "the codes hold more than " + std::to_string(kCodeByteCount) + " bytes");
        }
        out.CodeRanges[static_cast<size_t>(k - 1)] = {static_cast<uint8_t>(used + 1),
                                                      static_cast<uint8_t>(used + bytes.size())};
        for (char c : bytes) out.CodeBytes[used++] = static_cast<uint8_t>(c);
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (platform::ReplaceHostFile(path, platform::BytesOf(bytes.data(), bytes.size())) !=
        platform::kErrNone) {
        std::fprintf(stderr, "make_printers: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_printers SOURCE NAMES_OUTPUT CODES_OUTPUT\n");
        return 2;
    }
    const std::vector<Record> records = ReadSource(argv[1]);

    std::vector<PrinterNameEntry> entries;
    for (const Record& r : records) {
        for (const std::string& name : r.names) {
            PrinterNameEntry e;
            e.EntryName.Assign(name);
            e.EntryIndex = static_cast<int16_t>(r.number);
            entries.push_back(e);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PrinterNameEntry& a, const PrinterNameEntry& b) {
                         return Lower(a.EntryName.Text()) < Lower(b.EntryName.Text());
                     });
    std::vector<uint8_t> names(entries.size() * kPrinterNameEntrySize, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        EncodePrinterNameEntry(entries[i], names.data() + i * kPrinterNameEntrySize);
    }

    std::vector<uint8_t> codes(records.size() * kPrinterCodeRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodePrinterCodeRecord(Encode(records[i]), codes.data() + i * kPrinterCodeRecordSize);
    }
    Write(argv[2], names);
    Write(argv[3], codes);
    return 0;
}
