// The print job: the lines to print are written with their printer tags into Print.Tmp,
// then the print engine reads them back, turns the tags into the chosen printer's control
// codes, counts lines and pages, and sends each line to the printer port. The tag expansion,
// the line's bytes and the page counting are pure functions; only PrintFile, SendLine and
// the dialogs touch the screen and the port.
#pragma once

#include <cstdint>
#include <string>

#include "data/printer.h"
#include "platform/safefile.h"
#include "tui/messages.h"

constexpr const char* kPrintFileName = "Print.Tmp";

// The tags and the codes they send: FF code 1, BON 2, BOFF 3, CON 4, COFF 5, UON 6, UOFF 7,
// DWON 8, DWOFF 9, LPI6 10, LPI8 11, LQON 12, LQOFF 13. The code number of Name (already in
// capitals), 0 for no tag.
int TagCode(const std::string& name);

// Line with its tags replaced by Codes: a tag is "[" NAME "]", NAME looked up in capitals and
// cut to 6 characters; bracketed text that is no tag is dropped, brackets and all. A "["
// with no "]" behind it is printed as text with the rest of the line. PageEndSent becomes
// true when the line holds an FF tag. At most 255 characters.
std::string ExpandTags(const std::string& line, const PrinterCodeTable& codes, bool& pageEndSent);

// Text with the box-drawing characters 179..218 replaced by plain | - = + characters.
std::string PlainLineChars(const std::string& text);

// The bytes SendLine sends for Text: the plain line characters unless ExtendedLines, the
// trailing blanks trimmed, then CR LF, all of it at most 255 characters.
std::string LineBytes(const std::string& text, bool extendedLines);

// Where the print engine is: the page (from 1), the lines sent on it, and whether the line
// just built held an FF tag.
struct PrintPosition {
    uint16_t Page = 1;
    uint16_t LineNo = 0;
    bool PageEndSent = false;
};

// One line counted: what the status box shows for it, and whether the automatic page end
// (code 1) goes at its end.
struct CountedLine {
    uint16_t Page;
    uint16_t LineNo;
    bool AppendPageEnd;
};

// Counts the line just built (with Position.PageEndSent as ExpandTags left it) and moves to
// the next page where this line ends one: at an FF tag, or when the page holds PageLength
// lines (every line with PageLength 0), which appends the page end.
CountedLine CountLine(PrintPosition& position, uint8_t pageLength);

// The status box's line: "Page: P  Line: L".
std::string StatusText(uint16_t page, uint16_t lineNo);

// One print job of the printer Printer: the lines written into a new Print.Tmp, a file of its
// own beside the old one, put in place when the job is complete (so a link at Print.Tmp is
// replaced, never written through), then printed. A job dropped before Finish leaves the old
// Print.Tmp as it was.
class PrintJob {
  public:
    explicit PrintJob(PrinterState& printer) : printer_(printer) {}
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // UsePrinterDefaults and LoadPrinterCodes, then the new Print.Tmp begun; false (after its
    // file-error text) when it cannot be created.
    bool Start();
    // Appends Text and CR LF to the new Print.Tmp; an I/O error is fatal.
    void WriteLine(const std::string& text);
    // Puts the new Print.Tmp in place of the old one (an I/O error is fatal) and prints it.
    void Finish();

  private:
    PrinterState& printer_;
    platform::FileReplacement file_;
};

// The print engine: the options screen, the readiness test, then the lines of FileName (its
// first 80 characters) to the printer, with the status box.
void PrintFile(PrinterState& printer, const std::string& fileName);
// The print options screen; true when printing is to begin (the codes of the printer then
// chosen loaded).
bool PrintOptions(PrinterState& printer);
// Sends one line (LineBytes) to the port of Defaults.PrinterPort. A character not taken brings
// "Printer not responding. Please check!": Esc gives it up and goes on with the next, any
// other key sends it again; Key receives the last answer.
void SendLine(const PrinterDefaultsRecord& defaults, const std::string& text, KeyCode& key);
// "Abort Print Job?" after the waiting key is taken: Key becomes Esc for Yes, 0 for No. Once
// the input has ended (nothing is asked then) Key becomes Esc: the job ends after this line.
void AbortPrompt(KeyCode& key);
