// Window files: small files written here byte by byte, and the shipped cPrint.WIN.
#include "tui/window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tui/screen.h"
#include "tui/startup.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Thrown in place of leaving the process, so an ending load unwinds into the catch in EndingLoad
// and the remaining tests still run.
[[noreturn]] void ThrowOnExit(int code) { throw platform::ProgramEnded{code}; }

// A window record as raw bytes: the rectangle, the coded flag, then every cell of the image
// holding Ch in attribute byte Attr.
Bytes Record(uint8_t x1, uint8_t y1, uint8_t x2, uint8_t y2, uint8_t coded, uint8_t ch,
             uint8_t attr) {
    // Five header bytes plus 80 * 25 cells of two bytes give 4005. The loop below starts behind
    // the header and its last pass writes bytes 4003 and 4004, so it fills the image exactly.
    Bytes b(4005);
    b[0] = x1;
    b[1] = y1;
    b[2] = x2;
    b[3] = y2;
    b[4] = coded;
    for (size_t i = 5; i < b.size(); i += 2) {
        b[i] = ch;
        b[i + 1] = attr;
    }
    return b;
}

// The byte offset of cell (X, Y) in a record.
size_t At(int x, int y) { return 5 + static_cast<size_t>(((y - 1) * 80 + (x - 1)) * 2); }

// At counts from the start of the file record, while Image.bytes starts behind the five header
// bytes. Cell (10, 5) has At = 663, so its character is image byte 658 and its attribute byte 659.
uint8_t CellChar(const WindowRecord& r, int x, int y) { return r.Image.bytes[At(x, y) - 5]; }
uint8_t CellAttr(const WindowRecord& r, int x, int y) { return r.Image.bytes[At(x, y) - 4]; }

// Gives each test an empty temporary folder as its current one, so the window files it writes by
// bare name meet no others, and a library started afresh on the test backend.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        // mkdtemp replaces the six X in place, so the template has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/jubilo_window_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        StartLibrary(true);
        // Start from default colours before the scheme is applied: the role values expected below,
        // such as 0x3F for role 3, are those ApplyColourScheme sets, not the defaults.
        TheScreen().Colours = ColourScheme{};
        ApplyColourScheme();
    }
    void TearDown() override {
        platform::SetExitHook(nullptr);
        platform::ClearExitActions();
        // Leave the folder before deleting it. The error_code form of remove_all reports a failure
        // without throwing out of the teardown.
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Records are written back to back without a file header, so with whole records number n
    // starts at byte n * 4005. An empty list leaves a file of zero bytes, and an existing file is
    // replaced.
    void WriteFile(const std::string& name, const std::vector<Bytes>& records) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        for (const Bytes& r : records) {
            out.write(reinterpret_cast<const char*>(r.data()),
                      static_cast<std::streamsize>(r.size()));
        }
    }
    // Runs a load that ends the program: its exit code and the line it wrote.
    int EndingLoad(uint8_t number, const std::string& name, std::string& output) {
        WindowRecord buffer;
        testing::internal::CaptureStdout();
        // Stays -1 when LoadWindow returns normally, which keeps that case apart from a program
        // end with exit code 0.
        int code = -1;
        try {
            LoadWindow(number, name, buffer, true);
        } catch (const platform::ProgramEnded& ended) {
            code = ended.code;
        }
        output = testing::internal::GetCapturedStdout();
        return code;
    }

    platform::TestBackend backend;
    std::filesystem::path old_, dir_;
};

TEST_F(WindowTest, ColourRolesAreResolvedInsideTheRectangleOnly) {
    Bytes r = Record(10, 5, 20, 8, 1, 'w', 3);
    // The values 12 and 0 lie just outside the roles and must both come out as 0x07; 11, the
    // highest role tried, still gets a scheme colour.
    r[At(11, 6) + 1] = 12;  // not a role
    r[At(12, 6) + 1] = 0;
    r[At(13, 6) + 1] = 11;
    WriteFile("TEST.WIN", {r});
    WindowRecord w;
    LoadWindow(0, "test", w, false);
    EXPECT_EQ(w.X1, 10);
    EXPECT_EQ(w.Y2, 8);
    EXPECT_EQ(CellAttr(w, 10, 5), 0x3F);  // role 3 on a colour display
    EXPECT_EQ(CellAttr(w, 20, 8), 0x3F);
    EXPECT_EQ(CellAttr(w, 11, 6), 0x07);
    EXPECT_EQ(CellAttr(w, 12, 6), 0x07);
    EXPECT_EQ(CellAttr(w, 13, 6), 0x3C);
    EXPECT_EQ(CellAttr(w, 9, 5), 3);   // outside: left as stored
    EXPECT_EQ(CellAttr(w, 21, 8), 3);
    EXPECT_EQ(CellAttr(w, 10, 9), 3);

    // ApplyColourScheme is not called again here, so the same file now gives role 3 as 0x70: roles
    // are resolved at each load from the colours in force.
    TheScreen().Colours = ColourScheme{};  // monochrome defaults
    LoadWindow(0, "test", w, false);
    EXPECT_EQ(CellAttr(w, 10, 5), 0x70);

    // WriteFile was given a copy of the record, so the changed flag counts only once the file is
    // written again. With the flag at 0, even the 12 is kept as stored.
    r[4] = 0;  // real attributes
    WriteFile("TEST.WIN", {r});
    LoadWindow(0, "test", w, false);
    EXPECT_EQ(CellAttr(w, 10, 5), 3);
    EXPECT_EQ(CellAttr(w, 11, 6), 12);
}

TEST_F(WindowTest, ShowCoversTheRectangleAndRestorePutsTheScreenBack) {
    // Rows 1 to 25 get the letters b to z, each once, so a row put back in the wrong place would
    // show up in the comparison.
    for (int y = 1; y <= 25; ++y) {
        const char ch = static_cast<char>('a' + y % 26);
        WriteAt(1, static_cast<uint8_t>(y), 80, std::string(80, ch), 0x1E);
    }
    ScreenImage before;
    SaveScreen(before);
    // The first record is there to prove the numbering: windows count from 0, so number 1 must
    // show the second one.
    WriteFile("TEST.WIN", {Record(1, 1, 2, 2, 1, 'x', 5), Record(30, 10, 40, 12, 1, '#', 2)});

    WindowRecord buffer;
    buffer.ColourCoded = 0xAA;
    LoadWindow(1, "TEST", buffer, true);
    EXPECT_EQ(backend.CharAt(30, 10), '#');
    EXPECT_EQ(backend.AttrAt(40, 12), 0x39);  // role 2
    // Screen images hold two bytes per cell from the top left: cell (29, 10) is at (9 * 80 + 28) *
    // 2 = 1496. The three cells checked lie directly left of, right of and below the window.
    EXPECT_EQ(backend.CharAt(29, 10), before.bytes[(9 * 80 + 28) * 2]);
    EXPECT_EQ(backend.CharAt(41, 12), before.bytes[(11 * 80 + 40) * 2]);
    EXPECT_EQ(backend.CharAt(30, 13), before.bytes[(12 * 80 + 29) * 2]);
    EXPECT_EQ(buffer.X1, 30);
    EXPECT_EQ(buffer.Y1, 10);
    EXPECT_EQ(buffer.X2, 40);
    EXPECT_EQ(buffer.Y2, 12);
    EXPECT_EQ(buffer.ColourCoded, 0xAA);  // not written in Show mode
    // In Show mode the buffer receives the whole screen from before the window, not just the part
    // it covers.
    EXPECT_EQ(std::memcmp(buffer.Image.bytes, before.bytes, sizeof before.bytes), 0);

    WriteAt(1, 1, 5, "HELLO", 0x4F);  // outside the window: stays after the restore
    RestoreWindow(buffer);
    ScreenImage after;
    SaveScreen(after);
    EXPECT_EQ(backend.Row(1).substr(0, 5), "HELLO");
    // HELLO takes five cells, ten bytes. Putting the old bytes over them lets the comparison
    // demand that all the rest equals the first image.
    std::memcpy(after.bytes, before.bytes, 10);
    EXPECT_EQ(std::memcmp(after.bytes, before.bytes, sizeof before.bytes), 0);
}

TEST_F(WindowTest, ARectanglePastTheScreenIsCutToIt) {
    // Columns 75 to 200 and rows 23 to 90 leave 75 to 80 and 23 to 25 on the screen, so (80, 25)
    // is the last cell drawn and column 74 stays blank.
    WriteFile("TEST.WIN", {Record(75, 23, 200, 90, 0, 'z', 0x2A)});
    WindowRecord buffer;
    LoadWindow(0, "TEST", buffer, true);
    EXPECT_EQ(backend.CharAt(80, 25), 'z');
    EXPECT_EQ(backend.CharAt(74, 25), ' ');
    RestoreWindow(buffer);
    EXPECT_EQ(backend.CharAt(80, 25), ' ');
}

TEST_F(WindowTest, MissingFilesAndRecordsEndTheProgramWithALine) {
    WriteFile("TWO.WIN", {Record(1, 1, 2, 2, 0, 'x', 7), Record(1, 1, 2, 2, 0, 'y', 7)});
    WriteFile("EMPTY.WIN", {});
    // Far short of 4005 bytes: a record cut off by the end of the file must end the program just
    // as a missing one does.
    Bytes half(100, 0);
    WriteFile("PART.WIN", {Record(1, 1, 2, 2, 0, 'x', 7), half});
    struct Case {
        uint8_t number;
        const char* name;
        const char* line;
    };
    // Number 2 is the first past the end of a file of two records. For number 0 the message shows
    // a bare "#" with no digit.
    const Case cases[] = {
        {0, "NONE", "Can't find window file NONE.WIN\n"},
        {2, "TWO", "Unable to get window #2 in TWO.WIN Err = 100\n"},
        {0, "EMPTY", "Unable to get window # in EMPTY.WIN Err = 100\n"},
        {1, "PART", "Unable to get window #1 in PART.WIN Err = 100\n"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(EndingLoad(c.number, c.name, output), 0) << c.name;
        EXPECT_EQ(output, c.line);
    }
}

TEST_F(WindowTest, TheShippedPrinterWindows) {
    const std::string name = JUBILO_BINARY_DIR "/share/cPrint";
    WindowRecord w;
    LoadWindow(0, name, w, false);
    EXPECT_EQ(w.X1, 4);
    EXPECT_EQ(w.Y1, 7);
    EXPECT_EQ(w.X2, 74);
    EXPECT_EQ(w.Y2, 17);
    EXPECT_EQ(CellChar(w, 4, 7), 0xC9);  // a double frame, so the dialog can toggle it
    EXPECT_EQ(CellChar(w, 74, 7), 0xBB);
    EXPECT_EQ(CellChar(w, 4, 17), 0xC8);
    EXPECT_EQ(CellChar(w, 74, 17), 0xBC);
    EXPECT_EQ(CellChar(w, 40, 17), 0xCD);
    EXPECT_EQ(CellChar(w, 4, 12), 0xBA);
    const char* labels[] = {"Printer Name", "Extended Lines", "Page Length", "Printer Port"};
    for (int i = 0; i < 4; ++i) {
        const int y = 10 + i;
        std::string left, values;
        // Columns 5 to 22 hold the label and 23 to 73 the 51 cells for the value, so left.back()
        // is column 22.
        for (int x = 5; x < 23; ++x) left += static_cast<char>(CellChar(w, x, y));
        for (int x = 23; x < 74; ++x) values += static_cast<char>(CellChar(w, x, y));
        EXPECT_NE(left.find(labels[i]), std::string::npos) << left;
        EXPECT_EQ(left.back(), ' ') << "the label must leave column 22 free";
        EXPECT_EQ(values, std::string(51, ' ')) << "row " << y;
        EXPECT_EQ(CellAttr(w, 6, y), TheScreen().Colours.ColourRole4);
    }
    for (int y = 15; y <= 16; ++y) {
        for (int x = 5; x <= 73; ++x) EXPECT_EQ(CellChar(w, x, y), ' ') << x << "," << y;
    }

    LoadWindow(1, name, w, false);
    // Bounds rather than exact corners: the frame may be moved or widened as long as it still
    // encloses the cells checked below.
    EXPECT_LE(w.X1, 47);
    EXPECT_GE(w.X2, 66);  // the widest setting ends in column 64, inside the frame
    EXPECT_LE(w.Y1, 6);
    EXPECT_GE(w.Y2, 13);
    for (int x = 48; x <= 51; ++x) EXPECT_EQ(CellChar(w, x, 7), ' ');
    EXPECT_EQ(CellAttr(w, 48, 7), TheScreen().Colours.ColourRole3);
    const char* settings[] = {"Baud Rate", "Parity", "Data Bits", "Stop Bits"};
    for (int i = 0; i < 4; ++i) {
        const int y = 9 + i;
        std::string left, values;
        for (int x = w.X1 + 1; x < 59; ++x) left += static_cast<char>(CellChar(w, x, y));
        for (int x = 59; x <= 64; ++x) values += static_cast<char>(CellChar(w, x, y));
        EXPECT_NE(left.find(settings[i]), std::string::npos) << left;
        EXPECT_EQ(left.back(), ' ');
        EXPECT_EQ(values, "      ");
    }

    // Shown over the printer window, the serial window keeps the rest of the screen.
    WindowRecord under0, under1;
    // Each buffer keeps the screen as it was before its own window: under0 the blank screen,
    // under1 the one with the printer window. They must therefore be restored in reverse order.
    LoadWindow(0, name, under0, true);
    LoadWindow(1, name, under1, true);
    EXPECT_EQ(backend.CharAt(4, 7), 0xC9);
    RestoreWindow(under1);
    std::string label;
    // Columns 6 to 17 are the twelve characters of the label, which pins its exact column; the
    // search above accepted it anywhere in the label area.
    for (int x = 6; x < 18; ++x) label += static_cast<char>(backend.CharAt(x, 10));
    EXPECT_EQ(label, "Printer Name");
    RestoreWindow(under0);
    EXPECT_EQ(backend.Text(), "");
}

}  // namespace
