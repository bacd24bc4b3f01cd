// Window files: the record layout, loading a window onto the screen and putting back what
// it covered.
#include "tui/window.h"

#include "codec/records.h"
#include "codec/text.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"

namespace {

// Loads a numbered window from a .WIN file, turns its colour codes into attributes and either
// hands the record back or puts it on the screen. When shown, the caller's buffer receives the
// screen as it was together with the window's corners, which is what RestoreWindow needs later.
// Clip bounds the copying in both directions. These two sizes must match ScreenImage: 80 * 25
// cells of 2 bytes make its 4000 bytes.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// The record's rectangle within the screen. A rectangle reaching past the screen is cut to
// it, so no record can make a copy run outside its image.
struct Span {
    int x1, y1, x2, y2;
};
// Corners of 0 become 1, and X2 or Y2 past the edge become 80 or 25. A reversed rectangle stays
// reversed, so loops over it do nothing.
Span Clip(const WindowRecord& r) {
    return Span{r.X1 < 1 ? 1 : r.X1, r.Y1 < 1 ? 1 : r.Y1, r.X2 > kColumns ? kColumns : r.X2,
                r.Y2 > kRows ? kRows : r.Y2};
}

// Cell (1, 1) is at 0 and cell (80, 25) at (24 * 80 + 79) * 2 = 3998, with its attribute in the
// last byte, 3999.
size_t CellOffset(int x, int y) { return static_cast<size_t>(((y - 1) * kColumns + (x - 1)) * 2); }

// Copies the cells of Rect from one screen image to another.
void CopyCells(const Span& rect, const ScreenImage& from, ScreenImage& to) {
    for (int y = rect.y1; y <= rect.y2; ++y) {
        for (int x = rect.x1; x <= rect.x2; ++x) {
            const size_t at = CellOffset(x, y);
            to.bytes[at] = from.bytes[at];
            to.bytes[at + 1] = from.bytes[at + 1];
        }
    }
}

}  // namespace

void DecodeWindowRecord(const uint8_t* bytes, WindowRecord& record) {
    record.X1 = bytes[0];
    record.Y1 = bytes[1];
    record.X2 = bytes[2];
    record.Y2 = bytes[3];
    record.ColourCoded = bytes[4];
    DecodeBytes(record.Image.bytes, bytes + kWindowImageOffset);
}

// Must write the same layout that DecodeWindowRecord reads; a change to one needs the same change
// in the other.
void EncodeWindowRecord(const WindowRecord& record, uint8_t* bytes) {
    bytes[0] = record.X1;
    bytes[1] = record.Y1;
    bytes[2] = record.X2;
    bytes[3] = record.Y2;
    bytes[4] = record.ColourCoded;
    EncodeBytes(record.Image.bytes, bytes + kWindowImageOffset);
}

void LoadWindow(uint8_t number, const std::string& name, WindowRecord& buffer, bool show) {
    const std::string fileName = (name.substr(0, 80) + ".WIN").substr(0, 80);
    if (!FileExists(fileName)) {
        platform::ProgramExitWithLine(0, "Can't find window file " + fileName);
    }

    uint8_t bytes[kWindowRecordSize];
    {
        platform::DosFile file;
        platform::CheckIo(platform::DosOpen(file, fileName, platform::OpenMode::Read));
        // Windows are numbered from 0 and have one fixed size, so the number alone gives the
        // position.
        const uint32_t position = static_cast<uint32_t>(number) * kWindowRecordSize;
        platform::CheckIo(platform::DosSeek(file, position));
        uint32_t got = 0;
        int error = platform::DosRead(file, bytes, sizeof bytes, got);
        // A short read counts as an error, so a partly filled record is never decoded.
        if (error == 0 && got < sizeof bytes) error = platform::kErrDiskRead;  // past the end
        if (error != 0) {
            uint8_t codeBytes[2];
            PutI16(codeBytes, static_cast<int16_t>(error));
            platform::ProgramExitWithLine(0, "Unable to get window #" + Num2Str(&number, kByte) +
                                                 " in " + fileName + " Err = " +
                                                 Num2Str(codeBytes, kInteger));
        }
        platform::CheckIo(platform::DosClose(file));
    }

    WindowRecord record;
    DecodeWindowRecord(bytes, record);
    const Span rect = Clip(record);
    if (record.ColourCoded != 0) {
        const ColourScheme& colours = TheScreen().Colours;
        for (int y = rect.y1; y <= rect.y2; ++y) {
            for (int x = rect.x1; x <= rect.x2; ++x) {
                uint8_t& attr = record.Image.bytes[CellOffset(x, y) + 1];
                // The stored attribute is a role number: code 3 becomes 0x3F once the colour
                // scheme is applied. Other codes become 0x07. This runs before the show test, so
                // both paths get real attributes.
                attr = (attr >= 1 && attr <= 11) ? colours.Role(attr) : 0x07;
            }
        }
    }

    if (!show) {
        buffer = record;
        return;
    }
    // The covered screen must be saved before anything is drawn.
    SaveScreen(buffer.Image);
    buffer.X1 = record.X1;
    buffer.Y1 = record.Y1;
    buffer.X2 = record.X2;
    buffer.Y2 = record.Y2;
    // The window is merged into a second copy, so that the buffer keeps the covered cells
    // unchanged.
    ScreenImage screen = buffer.Image;
    CopyCells(rect, record.Image, screen);
    RestoreScreen(screen);
}

void RestoreWindow(const WindowRecord& buffer) {
    // Starting from the present screen keeps changes made outside the window. Overlapping windows
    // have to be restored in the reverse order of loading.
    ScreenImage screen;
    SaveScreen(screen);
    CopyCells(Clip(buffer), buffer.Image, screen);
    RestoreScreen(screen);
}
