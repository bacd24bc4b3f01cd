// The print job: Print.Tmp written, the options screen, and the engine that turns the tags
// into codes and sends the lines, page by page, to the printer port.
#include "manager/print_job.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "codec/text.h"
#include "manager/editors.h"
#include "manager/keys.h"
#include "manager/printer_setup.h"
#include "platform/dosfile.h"
#include "platform/printer_port.h"
#include "platform/runtime.h"
#include "platform/safefile.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

constexpr const char* kTagNames[] = {"FF",   "BON",   "BOFF", "CON",  "COFF", "UON",  "UOFF",
                                     "DWON", "DWOFF", "LPI6", "LPI8", "LQON", "LQOFF"};

// The plain character for each of the box-drawing characters 179..218, in order.
constexpr char kPlainLines[] = "||||-=||==-=----|-+||====|=+=-=--==-++--";
static_assert(sizeof kPlainLines - 1 == 218 - 179 + 1);

constexpr size_t kMaxLine = 255;

std::string Cut(const std::string& s, size_t n) {
    return s.size() > n ? s.substr(0, n) : s;
}

// Reads a text file line by line: a line ends at LF (a CR before it belongs to the line end)
// or at the end of the file, and is taken up to 255 characters; the rest of a longer line is
// skipped. A read error is fatal.
class LineReader {
  public:
    explicit LineReader(platform::DosFile& file) : file_(file) {}

    bool AtEnd() {
        Fill();
        return pos_ >= size_;
    }

    std::string ReadLine() {
        std::string line;
        bool endOfLine = false;
        while (!endOfLine && !AtEnd()) {
            const char c = buffer_[pos_++];
            if (c == '\n') {
                endOfLine = true;
            } else {
                line += c;
            }
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Cut(line, kMaxLine);
    }

  private:
    void Fill() {
        if (pos_ < size_ || eof_) return;
        uint32_t got = 0;
        platform::CheckIo(platform::DosRead(file_, buffer_, sizeof buffer_, got));
        pos_ = 0;
        size_ = got;
        if (got == 0) eof_ = true;
    }

    platform::DosFile& file_;
    char buffer_[4096];
    size_t pos_ = 0;
    size_t size_ = 0;
    bool eof_ = false;
};

// Sends the one character Ch to the port of PrinterPort; false when it was not taken.
bool SendCharacter(const PrinterDefaultsRecord& defaults, uint8_t ch) {
    platform::PrinterPorts& ports = platform::ActivePrinterPorts();
    const uint8_t port = defaults.PrinterPort;
    if (port >= 4 && port <= 7) {
        return !SerialRefused(ports.SendSerial(static_cast<uint8_t>(port - 4), ch));
    }
    return !PrinterRefused(ports.PrintCharacter(port, ch));
}

// The legend of the options screen on rows 15 and 16.
void ShowOptionsLegend() {
    const ColourScheme& colours = TheScreen().Colours;
    WriteAt(5, 15, 69, "", colours.ColourRole8);
    WriteAt(5, 16, 69, "", colours.ColourRole8);
    WriteAt(24, 15, 4, "<F1>", colours.ColourRole9);
    WriteAt(44, 15, 5, "<ESC>", colours.ColourRole9);
    WriteAt(29, 16, 7, "<ENTER>", static_cast<uint8_t>(colours.ColourRole9 | 0x80));
    WriteAt(29, 15, 12, "Edit Options", colours.ColourRole8);
    WriteAt(50, 15, 6, "Cancel", colours.ColourRole8);
    WriteAt(37, 16, 14, "Begin Printing", colours.ColourRole8);
}

bool NameIsEmpty(const PrinterDefaultsRecord& defaults) {
    return Trim(defaults.PrinterName.Text()).empty();
}

}  // namespace

int TagCode(const std::string& name) {
    for (int k = 0; k < 13; ++k) {
        if (name == kTagNames[k]) return k + 1;
    }
    return 0;
}

std::string ExpandTags(const std::string& line, const PrinterCodeTable& codes, bool& pageEndSent) {
    if (line.find('[') == std::string::npos) return Cut(line, kMaxLine);
    std::string rest = line;
    std::string out;
    while (!rest.empty()) {
        const size_t p1 = rest.find('[');
        const size_t p2 = rest.find(']');
        if (p1 == 0 && p2 != std::string::npos) {
            const std::string name = Cut(UpperCase(rest.substr(1, p2 - 1)), 6);
            const int k = TagCode(name);
            if (k != 0) {
                out += PrinterCode(codes, k);
                if (k == 1) pageEndSent = true;
            }
            rest.erase(0, p2 + 1);
        } else if (p1 == 0 || p1 == std::string::npos) {
            // No tag begins here: a "[" without a "]" behind it, or no "[" left.
            out += rest;
            rest.clear();
        } else {
            out += rest.substr(0, p1);
            rest.erase(0, p1);
        }
    }
    return Cut(out, kMaxLine);
}

std::string PlainLineChars(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b >= 179 && b <= 218) c = kPlainLines[b - 179];
    }
    return out;
}

std::string LineBytes(const std::string& text, bool extendedLines) {
    const std::string shown = extendedLines ? text : PlainLineChars(text);
    return Cut(TrimRight(shown) + "\r\n", kMaxLine);
}

CountedLine CountLine(PrintPosition& position, uint8_t pageLength) {
    ++position.LineNo;
    const CountedLine counted{position.Page, position.LineNo, false};
    if (position.PageEndSent) {
        ++position.Page;
        position.LineNo = 0;
        position.PageEndSent = false;
        return counted;
    }
    if (position.LineNo >= pageLength) {
        ++position.Page;
        position.LineNo = 0;
        return {counted.Page, counted.LineNo, true};
    }
    return counted;
}

std::string StatusText(uint16_t page, uint16_t lineNo) {
    return "Page: " + Num2Str(&page, kWord) + "  Line: " + Num2Str(&lineNo, kWord);
}

bool PrintJob::Start() {
    UsePrinterDefaults(printer_.Defaults);
    LoadPrinterCodes(printer_);
    const int rc = platform::BeginReplacement(file_, kPrintFileName);
    if (rc != 0) {
        KeyCode key = 0;
        ShowIoError(static_cast<int16_t>(rc), key);
        return false;
    }
    return true;
}

void PrintJob::WriteLine(const std::string& text) {
    const std::string line = text + "\r\n";
    platform::CheckReplacementIo(
        file_, platform::DosWrite(file_.file, line.data(), static_cast<uint32_t>(line.size())));
}

void PrintJob::Finish() {
    const KeyHelp keys = KeysOf(ManagerScreen::PrintJob);
    ScreenKeys shown(keys);
    platform::CheckIo(platform::CommitReplacement(file_));
    PrintFile(printer_, kPrintFileName);
}

bool PrintOptions(PrinterState& printer) {
    const PrinterDefaultsRecord& defaults = printer.Defaults;
    UsePrinterDefaults(printer.Defaults);
    WindowRecord window;
    LoadWindow(0, kPrintWindowFile, window, true);
    ShowPrinterValues(defaults);
    bool result = false;
    for (;;) {
        ShowOptionsLegend();
        KeyCode key = NameIsEmpty(defaults) ? kKeyF1 : ReadKey();
        if (key == kKeyF1) {
            PrinterSetup(printer, key, false);
            // Key still F1: the set-up could not open (a table missing). With no name to
            // print to, that ends the job as Esc does, or the screen would ask forever.
            if (NameIsEmpty(defaults) && (key == kKeyEsc || key == kKeyF1)) break;
        } else if (key == kKeyEnter) {
            LoadPrinterCodes(printer);
            result = true;
            break;
        } else if (key == kKeyEsc) {
            break;
        }
    }
    RestoreWindow(window);
    return result;
}

void SendLine(const PrinterDefaultsRecord& defaults, const std::string& text, KeyCode& key) {
    const std::string bytes = LineBytes(text, defaults.ExtendedLines == 1);
    for (char c : bytes) {
        while (!SendCharacter(defaults, static_cast<uint8_t>(c))) {
            ShowIoError(160, key);
            if (key == kKeyEsc) break;
        }
    }
}

void AbortPrompt(KeyCode& key) {
    (void)ReadKey();
    // Input that has ended (a hang-up), before the question or while it is open, stops the
    // job: nobody is there to let it go on, and the program is to end rather than print the
    // rest unattended.
    bool abort = InputEnded();
    if (!abort) abort = KeyAskYesNo("Abort Print Job?", false) || InputEnded();
    key = abort ? kKeyEsc : 0;
}

void PrintFile(PrinterState& printer, const std::string& name) {
    const std::string fileName = Cut(name, 80);
    KeyCode key = 0;
    if (!FileExists(fileName)) {
        ShowMessage("Unable to find " + fileName);
        return;
    }
    if (!PrintOptions(printer)) return;
    if (!PrinterReady(printer.Defaults)) return;

    ScreenImage screen;
    SaveScreen(screen);
    PrintPosition position;
    const ColourScheme& colours = TheScreen().Colours;

    const std::string title = "Printing " + fileName;
    const uint8_t w = static_cast<uint8_t>(title.size() < 25 ? 25 : Cut(title, 74).size());
    const uint8_t x = static_cast<uint8_t>(40 - std::lround((w + 4) / 2.0));
    DrawPanel(x, 8, static_cast<uint8_t>(x + w + 3), 15, colours.ColourRole8, 0, true);
    WriteAt(static_cast<uint8_t>(x + 2), 9, w, Center(title, w), colours.ColourRole3);
    WriteAt(static_cast<uint8_t>(x + 2), 12, w, Center("--PLEASE WAIT--", w),
            static_cast<uint8_t>(colours.ColourRole8 | 0x80));
    WriteAt(27, 14, 9, "<ANY KEY>", colours.ColourRole9);
    WriteAt(37, 14, 15, "Abort Print Job", colours.ColourRole8);

    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, fileName, platform::OpenMode::Read));
    platform::PrinterPorts& ports = platform::ActivePrinterPorts();
    ports.BeginPrintJob(title);
    LineReader reader(file);
    while (!reader.AtEnd() && key != kKeyEsc) {
        const std::string line = reader.ReadLine();
        std::string out = ExpandTags(line, printer.Codes, position.PageEndSent);
        const CountedLine counted = CountLine(position, printer.Defaults.PageLength);
        WriteAt(static_cast<uint8_t>(x + 2), 11, w,
                Center(StatusText(counted.Page, counted.LineNo), w), colours.ColourRole8);
        if (counted.AppendPageEnd) out = Cut(out + PrinterCode(printer.Codes, 1), kMaxLine);
        SendLine(printer.Defaults, out, key);
        if (KeyPressed()) AbortPrompt(key);
    }
    ports.EndPrintJob();
    platform::CheckIo(platform::DosClose(file));
    RestoreScreen(screen);
}
