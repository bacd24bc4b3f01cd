// The print job: the tag expansion, the plain line characters, a line's bytes and the page
// counting as pure functions; then the engine on the recording ports: Print.Tmp, the options
// screen, the status box, the not-responding prompt and the abort question.
#include "manager/print_job.h"

#include <gtest/gtest.h>

#include "manager/printer_setup.h"
#include "print_fixture.h"

using namespace printtest;

namespace {

// Codes whose bytes show their number: code k is "{k}"; code 9 is empty.
PrinterCodeTable MarkedCodes() {
    PrinterCodeTable codes;
    for (int k = 1; k <= kPrinterCodeCount; ++k) {
        codes[static_cast<size_t>(k - 1)] = "{" + std::to_string(k) + "}";
    }
    codes[8] = "";
    return codes;
}

TEST(ExpandTags, TagsBecomeTheirCodesInAnyCase) {
    struct Case {
        std::string line;
        std::string out;
        bool pageEnd;
    };
    const Case cases[] = {
        {"no tags at all", "no tags at all", false},
        {"[BON]", "{2}", false},
        {"Total [bon]5[BOFF]", "Total {2}5{3}", false},
        {"[LqOn]x[lqoff]", "{12}x{13}", false},
        {"[CON][COFF][UON][UOFF][DWON]", "{4}{5}{6}{7}{8}", false},
        {"[DWOFF]empty code", "empty code", false},  // code 9 is empty: nothing is sent
        {"[LPI6][LPI8]", "{10}{11}", false},
        {"end of page[FF]", "end of page{1}", true},
        {"[ff]", "{1}", true},
        {"[NOTE]x", "x", false},    // not a tag: dropped, brackets and all
        {"a[]b", "ab", false},      // an empty pair vanishes
        {"[BOLDFACE]", "", false},  // looked up as BOLDFA
        {"[BONX]", "", false},
        {"[BOFFXY]z", "z", false},        // BOFFXY is no tag
        {"x]y[BON]z", "x]y{2}z", false},  // a "]" before any "[" is text
        {"a [ b", "a [ b", false},        // a "[" with no "]" behind it is text
        {"[BON]rest [ open", "{2}rest [ open", false},
        {"[BON", "[BON", false},
        {"[b[BON]c", "c", false},  // the name runs to the first "]": "B[BON"
    };
    for (const Case& c : cases) {
        bool pageEnd = false;
        EXPECT_EQ(ExpandTags(c.line, MarkedCodes(), pageEnd), c.out) << c.line;
        EXPECT_EQ(pageEnd, c.pageEnd) << c.line;
    }
}

TEST(ExpandTags, TheLineHoldsAtMost255Characters) {
    bool pageEnd = false;
    EXPECT_EQ(ExpandTags(std::string(254, 'a') + "[BON]", MarkedCodes(), pageEnd),
              std::string(254, 'a') + "{");
    EXPECT_EQ(ExpandTags(std::string(300, 'b'), MarkedCodes(), pageEnd).size(), 255u);
}

TEST(PlainLineChars, EachBoxCharacterHasItsPlainOne) {
    const std::string plain = "||||-=||==-=----|-+||====|=+=-=--==-++--";
    for (int c = 179; c <= 218; ++c) {
        EXPECT_EQ(PlainLineChars(std::string(1, static_cast<char>(c))),
                  std::string(1, plain[static_cast<size_t>(c - 179)]))
            << c;
    }
    const std::pair<int, char> examples[] = {{179, '|'}, {196, '-'}, {205, '='},
                                             {197, '+'}, {206, '+'}, {218, '-'}};
    for (const auto& [c, p] : examples) {
        EXPECT_EQ(PlainLineChars(std::string(1, static_cast<char>(c)))[0], p) << c;
    }
    // Nothing else changes.
    std::string others;
    for (int c = 1; c < 256; ++c) {
        if (c < 179 || c > 218) others += static_cast<char>(c);
    }
    EXPECT_EQ(PlainLineChars(others), others);
}

TEST(LineBytes, TrimmedPlainAndEndedWithCrLf) {
    struct Case {
        std::string text;
        bool extended;
        std::string bytes;
    };
    const Case cases[] = {
        {std::string(30, ' '), false, "\r\n"},
        {"", false, "\r\n"},
        {"abc   ", false, "abc\r\n"},
        {"\xDA\xC4\xBF", false, "---\r\n"},
        {"\xB3 x \xB3", false, "| x |\r\n"},
        {"\xDA\xC4\xBF", true, "\xDA\xC4\xBF\r\n"},
        {"x\x1B  ", false, "x\x1B\r\n"},   // blanks at the end of a code go too
        {"\x1B\xC4", false, "\x1B-\r\n"},  // box bytes inside codes are replaced as well
        {std::string(254, 'a'), false, std::string(254, 'a') + "\r"},
        {std::string(255, 'a'), false, std::string(255, 'a')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineBytes(c.text, c.extended), c.bytes) << c.text.size();
    }
}

TEST(CountLine, PagesOfTwoLinesEndWithTheirSecondLine) {
    PrintPosition pos;
    const CountedLine expected[] = {
        {1, 1, false}, {1, 2, true}, {2, 1, false}, {2, 2, true}, {3, 1, false}};
    for (const CountedLine& e : expected) {
        const CountedLine got = CountLine(pos, 2);
        EXPECT_EQ(got.Page, e.Page);
        EXPECT_EQ(got.LineNo, e.LineNo);
        EXPECT_EQ(got.AppendPageEnd, e.AppendPageEnd) << got.Page << "/" << got.LineNo;
    }
}

TEST(CountLine, PageLengthZeroEndsEveryLinesPage) {
    PrintPosition pos;
    for (uint16_t page = 1; page <= 4; ++page) {
        const CountedLine got = CountLine(pos, 0);
        EXPECT_EQ(got.Page, page);
        EXPECT_EQ(got.LineNo, 1);
        EXPECT_TRUE(got.AppendPageEnd);
    }
}

TEST(CountLine, AnFfTagEndsThePageWithNoSecondPageEnd) {
    for (uint16_t at : {uint16_t{60}, uint16_t{3}}) {
        PrintPosition pos;
        for (uint16_t n = 1; n < at; ++n) EXPECT_FALSE(CountLine(pos, 60).AppendPageEnd);
        pos.PageEndSent = true;  // the line just built held [FF]
        const CountedLine last = CountLine(pos, 60);
        EXPECT_EQ(last.LineNo, at);
        EXPECT_FALSE(last.AppendPageEnd) << at;
        EXPECT_FALSE(pos.PageEndSent);
        const CountedLine next = CountLine(pos, 60);
        EXPECT_EQ(next.Page, 2) << at;
        EXPECT_EQ(next.LineNo, 1) << at;
    }
}

TEST(StatusText, PageAndLine) {
    EXPECT_EQ(StatusText(1, 2), "Page: 1  Line: 2");
    EXPECT_EQ(StatusText(12, 60), "Page: 12  Line: 60");
}

// The engine, on LPT1 of the recording ports with the shipped tables (Epson by default).
class PrintJobTest : public PrintTest {
  protected:
    // Print.Tmp holding Lines, written as the job writes it.
    void Job(const std::vector<std::string>& lines) {
        ASSERT_TRUE(StartJob());
        for (const std::string& line : lines) job->WriteLine(line);
    }
    // A new job of the fixture's printer, started.
    bool StartJob() {
        job = std::make_unique<PrintJob>(printer);
        return job->Start();
    }
    std::unique_ptr<PrintJob> job;
    PrinterDefaultsRecord Defaults(uint8_t pageLength) {
        PrinterDefaultsRecord d = DefaultPrinterDefaults();
        d.PageLength = pageLength;
        return d;
    }
};

TEST_F(PrintJobTest, PrintTmpHoldsCrLfLinesAndStaysAfterTheJob) {
    Keys({kKeyEnter});
    Job({"[BON]Holidays", "", "line"});
    job->Finish();
    EXPECT_EQ(ReadFile("Print.Tmp"), "[BON]Holidays\r\n\r\nline\r\n");
    EXPECT_EQ(ports->sent[0],
              "\x1B"
              "EHolidays\r\n\r\nline\r\n");
    EXPECT_EQ(ports->jobsBegun, 1u);
    EXPECT_EQ(ports->jobsEnded, 1u);
    EXPECT_EQ(ports->title, "Printing Print.Tmp");
}

TEST_F(PrintJobTest, PagesOfTwoLinesAndTheStatusBox) {
    WriteDefaults(Defaults(2));
    Keys({kKeyEnter});
    Job({"a", "b", "c", "d", "e"});
    // The status box as each line's first character goes out.
    std::vector<std::string> status;
    std::string box[8];
    ports->onCharacter = [&](uint8_t, uint8_t ch) {
        if (ch < 'a' || ch > 'e') return;
        status.push_back(backend->RawRow(11).substr(26, 25));
        for (int y = 8; y <= 15; ++y) box[y - 8] = backend->RawRow(y);
    };
    job->Finish();
    EXPECT_EQ(ports->sent[0], "a\r\nb\x0C\r\nc\r\nd\x0C\r\ne\r\n");
    const std::vector<std::string> expected = {
        Center("Page: 1  Line: 1", 25), Center("Page: 1  Line: 2", 25),
        Center("Page: 2  Line: 1", 25), Center("Page: 2  Line: 2", 25),
        Center("Page: 3  Line: 1", 25)};
    EXPECT_EQ(status, expected);
    // The box spans columns 25 to 53, rows 8 to 15; its texts are 25 wide from column 27.
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(static_cast<uint8_t>(box[y][23]), 0xB0) << "left of the box, row " << y + 8;
        EXPECT_NE(static_cast<uint8_t>(box[y][24]), 0xB0) << "the box's left edge, row " << y + 8;
        EXPECT_NE(static_cast<uint8_t>(box[y][52]), 0xB0) << "the box's right edge, row " << y + 8;
    }
    EXPECT_EQ(box[1].substr(26, 25), Center("Printing Print.Tmp", 25));
    EXPECT_EQ(box[4].substr(26, 25), Center("--PLEASE WAIT--", 25));
    EXPECT_EQ(box[6].substr(26, 25), "<ANY KEY> Abort Print Job");
    EXPECT_EQ(backend->CharAt(30, 9), 0xB0) << "the screen is back after the job";
}

TEST_F(PrintJobTest, EscGivesUpTheRefusedCharacterOnly) {
    ports->refusals = {true};
    Keys({kKeyEnter, kKeyEsc});
    Job({"one"});
    job->Finish();
    EXPECT_TRUE(Shown("Printer not responding. Please check!"));
    EXPECT_EQ(ports->sent[0], "ne\r\n");
}

TEST_F(PrintJobTest, PageLengthZeroAndAnFfTagOnThePagesLastLine) {
    WriteDefaults(Defaults(0));
    Keys({kKeyEnter});
    Job({"a", "b[FF]"});
    job->Finish();
    EXPECT_EQ(ports->sent[0], "a\x0C\r\nb\x0C\r\n") << "one page end each";

    ports->sent[0].clear();
    WriteDefaults(Defaults(2));
    Keys({kKeyEnter});
    Job({"a", "b[FF]", "c", "d", "e"});
    job->Finish();
    EXPECT_EQ(ports->sent[0], "a\r\nb\x0C\r\nc\r\nd\x0C\r\ne\r\n");
}

TEST_F(PrintJobTest, EscAtThePromptEndsTheJobAfterTheLine) {
    // Line 1 "ab": 'a' refused and given up with Esc; 'b' refused, retried with a key, taken;
    // the Esc of the first prompt was replaced, so line 2 goes out. Line 2 "cd": 'c' refused
    // and given up: the rest of the line still goes, then the job ends.
    ports->refusals = {true, true, false, false, false, true};
    Keys({kKeyEnter, kKeyEsc, 'r', kKeyEsc});
    Job({"ab", "cd", "never"});
    job->Finish();
    EXPECT_EQ(ports->sent[0], "b\r\nd\r\n");
    EXPECT_EQ(ports->jobsEnded, 1u);
}

TEST_F(PrintJobTest, AKeyDuringPrintingAsksWhetherToAbort) {
    // A key typed while the first line goes out; No: printing goes on.
    ports->onCharacter = [this](uint8_t, uint8_t ch) {
        if (ch == 'o') backend->TypeAhead('k');
    };
    Keys({kKeyEnter, kKeyEnter});
    Job({"one", "two"});
    job->Finish();
    EXPECT_TRUE(Shown("Abort Print Job?"));
    EXPECT_EQ(ports->sent[0], "one\r\ntwo\r\n");

    // Yes: no further line is read.
    ports->sent[0].clear();
    Keys({kKeyEnter, kKeyUp, kKeyEnter});
    Job({"one", "two"});
    job->Finish();
    EXPECT_EQ(ports->sent[0], "one\r\n");
}

// The input ends (a hang-up) with "Abort Print Job?" open: the job ends after the line, as
// for Yes, instead of printing the rest for nobody.
TEST_F(PrintJobTest, TheEndOfInputDuringPrintingEndsTheJob) {
    ports->onCharacter = [this](uint8_t, uint8_t ch) {
        if (ch == 'o') backend->TypeAhead('k');
    };
    Keys({kKeyEnter});
    Job({"one", "two", "three"});
    job->Finish();
    EXPECT_TRUE(Shown("Abort Print Job?"));
    EXPECT_EQ(ports->sent[0], "one\r\n");
}

TEST_F(PrintJobTest, EscOnTheOptionsScreenPrintsNothing) {
    Keys({'q', kKeyEsc});
    Job({"one"});
    job->Finish();
    EXPECT_TRUE(Shown("Edit Options"));
    EXPECT_TRUE(Shown("Begin Printing"));
    EXPECT_EQ(ports->sent[0], "");
    EXPECT_EQ(ports->jobsBegun, 0u);
    EXPECT_EQ(backend->CharAt(4, 7), 0xB0) << "the window is gone";
}

TEST_F(PrintJobTest, ABlankNameGoesStraightToTheSetUpAndEscThereEndsTheJob) {
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.PrinterName.Assign("   ");
    WriteDefaults(d);
    // The set-up's printer list opens on Enter (the name's record is in the list); Esc ends
    // the set-up, and with the name still blank the job.
    Keys({kKeyEsc});
    Job({"one"});
    job->Finish();
    EXPECT_TRUE(Shown("Accept Changes"));
    EXPECT_FALSE(Shown("Begin Printing")) << "no key was read on the options screen";
    EXPECT_EQ(ports->sent[0], "");
}

TEST_F(PrintJobTest, ABlankNameWithoutThePrinterTablesEndsTheJob) {
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.PrinterName.Assign("");
    WriteDefaults(d);
    Job({"one"});
    std::filesystem::remove(kPrinterNamesFileName);
    Keys({kKeyEnter});
    job->Finish();
    EXPECT_TRUE(Shown("Unable to find Printer.Nme"));
    EXPECT_EQ(backend->endOfInputReads, 0u) << "no key was asked for after the message";
    EXPECT_EQ(ports->jobsBegun, 0u);
}

TEST_F(PrintJobTest, F1ChangesLastForTheJobOnly) {
    WriteDefaults(DefaultPrinterDefaults());
    const std::string before = ReadFile("Printer.Dft");
    // F1; in the set-up, Up to the port, Enter opens the port list, Up from LPT1 wraps? No:
    // Down three times to LPT4... simpler: Down to value 2, Enter asks, Up to Yes, Enter.
    Keys({kKeyF1, kKeyDown, kKeyEnter, kKeyUp, kKeyEnter, kKeyCtrlEnter, kKeyEnter});
    Job({"\xC4"});
    job->Finish();
    EXPECT_TRUE(Shown("Use Extended Ascii Lines?"));
    EXPECT_EQ(ports->sent[0], "\xC4\r\n") << "extended lines for this job";
    EXPECT_EQ(ReadFile("Printer.Dft"), before) << "nothing saved";
    Keys({kKeyEnter});
    Job({"\xC4"});
    job->Finish();
    EXPECT_EQ(ports->sent[0], "\xC4\r\n-\r\n") << "the next job loads Printer.Dft again";
}

TEST_F(PrintJobTest, AMissingFileIsReportedAndNothingPrinted) {
    PrintFile(printer, "Gone.Tmp");
    EXPECT_TRUE(Shown("Unable to find Gone.Tmp"));
    EXPECT_EQ(ports->jobsBegun, 0u);
}

// A symbolic link at Print.Tmp, to a file of the sysop's or to nothing: the job writes a
// regular Print.Tmp of its own and prints it; what the link named is left as it was.
TEST_F(PrintJobTest, ALinkAtPrintTmpIsReplacedNeverWrittenThrough) {
    WriteFile("kept.txt", "the sysop's file\n");
    struct Case {
        const char* name;
        const char* target;
    };
    for (const Case& c :
         {Case{"a link to a file", "kept.txt"}, Case{"a dangling link", "made.txt"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("Print.Tmp");
        std::filesystem::create_symlink(c.target, "Print.Tmp");
        ports->sent[0].clear();
        Keys({kKeyEnter});
        Job({"line"});
        job->Finish();
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("Print.Tmp")));
        EXPECT_EQ(ReadFile("Print.Tmp"), "line\r\n");
        EXPECT_EQ(ports->sent[0], "line\r\n");
    }
    EXPECT_EQ(ReadFile("kept.txt"), "the sysop's file\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("made.txt")));
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".jubilo-")) << entry.path();
    }
}

TEST_F(PrintJobTest, APrintTmpThatCannotBeCreatedStopsTheJob) {
    std::filesystem::create_directory("Print.Tmp");
    EXPECT_FALSE(StartJob());
    EXPECT_TRUE(Shown("File Access Denied!"));
}

TEST_F(PrintJobTest, AParallelPrinterNotReadyIsAskedAgainUntilEsc) {
    ports->printerStatus[0] = platform::kPrinterSelected;  // busy
    Keys({kKeyEnter, 'x', 'y', kKeyEsc});
    Job({"one"});
    job->Finish();
    EXPECT_EQ(ports->statusQueries, 3u);
    EXPECT_TRUE(Shown("Printer not responding. Please check!"));
    EXPECT_EQ(ports->sent[0], "");

    // It comes ready after the first prompt: printing begins.
    ports->statusQueries = 0;
    backend->onKeyRead = [this] {
        if (backend->Text().find("Printer not responding") != std::string::npos) {
            ports->printerStatus[0] = 0xD0;  // not busy, acknowledge, selected
        }
    };
    Keys({kKeyEnter, 'x'});
    Job({"one"});
    job->Finish();
    EXPECT_EQ(ports->statusQueries, 2u);
    EXPECT_EQ(ports->sent[0], "one\r\n");
}

TEST_F(PrintJobTest, ASerialPortIsInitialisedAndTakesTheJob) {
    PrinterDefaultsRecord d = DefaultPrinterDefaults();
    d.PrinterPort = 5;  // COM2
    d.BaudRate = 8;
    d.Parity = 3;
    d.DataBits = 4;
    d.StopBits = 2;
    WriteDefaults(d);
    Keys({kKeyEnter});
    Job({"serial"});
    job->Finish();
    EXPECT_EQ(ports->serialParameters[1], 0xFF);
    EXPECT_EQ(ports->sent[5], "serial\r\n");

    // COM3 without data set ready: its message, the setting to make, and nothing printed.
    d.PrinterPort = 6;
    WriteDefaults(d);
    ports->serialStatus[2] = 0x6010;
    ports->missingSetting[6] = "JUBILO_COM3";
    Keys({kKeyEnter});
    Job({"serial"});
    job->Finish();
    EXPECT_TRUE(Shown("COM3 not ready. Please check!"));
    EXPECT_TRUE(Shown("COM3 has no printer: set JUBILO_COM3 to cups:QUEUE, a device or file:PATH"));
    EXPECT_EQ(ports->sent[6], "");
}

// A port set to a CUPS destination whose library could not be loaded: after the not-ready
// message, the line that says so, in place of the setting to make; nothing printed.
TEST_F(PrintJobTest, APortWithoutTheCupsLibrarySaysSo) {
    struct Case {
        uint8_t port;
        const char* notReady;
        const char* line;
    };
    const Case cases[] = {
        {0, "Printer not responding. Please check!",
         "LPT1 not ready: libcups could not be loaded (libcups.so.2)"},
        {6, "COM3 not ready. Please check!",
         "COM3 not ready: libcups could not be loaded (libcups.so.2)"},
    };
    for (const Case& c : cases) {
        ports.reset();  // the fresh double installs itself once the old one has gone
        ports = std::make_unique<platform::RecordingPrinterPorts>();
        screens.clear();
        ports->printerStatus[0] = platform::kPrinterFailedStatus;
        ports->serialStatus[2] = platform::kLineTimeOut << 8;
        ports->missingSetting[c.port] = "JUBILO_X";  // the library's line comes first
        ports->missingCupsLibrary[c.port] = "libcups.so.2";
        PrinterDefaultsRecord d = DefaultPrinterDefaults();
        d.PrinterPort = c.port;
        WriteDefaults(d);
        Keys({kKeyEnter, kKeyEsc, kKeyEnter});
        Job({"one"});
        job->Finish();
        EXPECT_TRUE(Shown(c.notReady)) << c.line;
        EXPECT_TRUE(Shown(c.line));
        EXPECT_FALSE(Shown("has no printer")) << c.line;
        EXPECT_EQ(ports->sent[c.port], "") << c.line;
    }
}

TEST(LineParameters, TheSettingsInTheirBits) {
    struct Case {
        uint8_t baud, parity, data, stop, byte;
    };
    const Case cases[] = {
        {7, 1, 3, 1, 0xC2},  // 4800, None, 7 bits, one stop
        {8, 3, 4, 2, 0xFF},  // 9600, Even, 8 bits, two
        {1, 2, 1, 1, 0x08},  // 110, Odd, 5 bits, one
        {5, 1, 4, 2, 0x87},  // 1200, None, 8 bits, two
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineParameters(c.baud, c.parity, c.data, c.stop), c.byte) << int(c.byte);
    }
}

}  // namespace
