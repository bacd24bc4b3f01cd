// A screen's picture: SAUCE, dressing, the package's codes, the library's drawing.
#include "swapper/screens/picture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codec/text.h"
#include "platform/pc_text.h"
#include "platform/safefile.h"
#include "swapper/boardcodes.h"
#include "swapper/screens/dresser.h"

namespace {

// Fixed sizes of the SAUCE layout: the record is the last 128 bytes of a screen, and each comment
// line before it takes 64.
constexpr size_t kSauceSize = 128;
constexpr size_t kCommentLineSize = 64;
constexpr int kMaxColumns = 255;  // the widest text screens; a wider width is not believed

// Field At, Size bytes, of Record without its padding.
std::string SauceField(std::string_view record, size_t at, size_t size) {
    // The offsets passed in lie inside a record that ReadSauce has already cut to 128 bytes;
    // substr would throw for a start beyond the end.
    std::string_view field = record.substr(at, size);
    while (!field.empty() && (field.back() == '\0' || field.back() == ' ')) field.remove_suffix(1);
    return std::string(field);
}

// Low byte first: 0x50 0x00 gives 80, and 0x40 0x01 gives 320. The casts to uint8_t keep bytes
// from 0x80 up from being sign-extended. Both bytes must exist, as nothing is checked here.
uint16_t Little16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

SauceInfo ReadSauce(std::string_view screen) {
    SauceInfo info;
    info.textEnd = screen.size();
    if (screen.size() < kSauceSize) return info;
    const std::string_view record = screen.substr(screen.size() - kSauceSize);
    if (record.substr(0, 7) != "SAUCE00") return info;
    info.present = true;
    // The record is taken off and its texts are read before the data type is looked at, so a
    // record of another type still ends the text here and only leaves the drawing fields at "not
    // said".
    info.textEnd = screen.size() - kSauceSize;
    info.text = SauceText{SauceField(record, 7, 35), SauceField(record, 42, 20),
                          SauceField(record, 62, 20), SauceField(record, 82, 8)};
    // The comment block before it: "COMNT" and its lines of 64 bytes.
    const size_t comments = static_cast<uint8_t>(record[104]);
    // Two comment lines make a block of 5 + 2 * 64 = 133 bytes. Comparing textEnd with it first
    // keeps the unsigned subtraction from wrapping on a short screen, and without the "COMNT" mark
    // the bytes stay part of the screen.
    const size_t block = 5 + comments * kCommentLineSize;
    if (comments > 0 && info.textEnd >= block &&
        screen.substr(info.textEnd - block, 5) == "COMNT") {
        info.textEnd -= block;
    }
    const uint8_t dataType = static_cast<uint8_t>(record[94]);
    const uint8_t fileType = static_cast<uint8_t>(record[95]);
    // Character data of the kinds the library draws as ANSI: ASCII, ANSI, ANSImation.
    if (dataType != 1 || fileType > 2) return info;
    const int width = Little16(record, 96);
    // A width of 0 or above 255 leaves columns at 0, so DrawingOf keeps the library options' own
    // width.
    if (width >= 1 && width <= kMaxColumns) info.columns = width;
    const uint8_t flags = static_cast<uint8_t>(record[105]);
    info.iceColours = (flags & 0x01) != 0;
    // Bits 1 and 2 hold the letter spacing. Flags of 0x05 mean iCE colours (bit 0) and a spacing
    // of 2, so 9 bits; spacings 0 and 3 count as not said.
    const int spacing = (flags >> 1) & 0x03;
    info.bits = spacing == 1 ? 8 : spacing == 2 ? 9 : 0;
    info.font = platform::PictureFontNamed(record.substr(106, 22));
    return info;
}

ScreenDrawing DrawingOf(std::string bytes, const std::string& name, const Board& board) {
    const SauceInfo sauce = ReadSauce(bytes);
    // This is a view into bytes, not a copy, so bytes must stay untouched until text points
    // elsewhere.
    std::string_view text = std::string_view(bytes).substr(0, sauce.textEnd);
    ScreenDrawing drawing;
    std::string prefix;
    std::string dressed;
    if (ScreenDressing(board.config, board.codes, name, prefix)) {
        dressed = DressScreen(text, prefix, CarriesAvatarCodes(board.config.ClearScreenType));
        // Text has to move to the dressed copy before bytes is emptied, or it would point at freed
        // memory. When no dressing applies, bytes stays alive and text keeps viewing it.
        text = dressed;
        std::string().swap(bytes);  // a large screen is held twice at most
    }
    drawing.ansi = BoardCodesToAnsi(text, board.config.ClearScreenType);
    // Zero means the record did not say, so the option's default stands.
    if (sauce.columns > 0) drawing.options.columns = sauce.columns;
    if (sauce.bits > 0) drawing.options.bits = sauce.bits;
    if (sauce.font > 0) drawing.options.font = sauce.font;
    drawing.options.iceColours = sauce.iceColours;
    return drawing;
}

platform::PictureResult ScreenPicture(std::string bytes, const std::string& name,
                                      const Board& board, std::string& png,
                                      std::string& error) {
    const ScreenDrawing drawing = DrawingOf(std::move(bytes), name, board);
    // Measured before anything is drawn, so a picture over the limits costs no drawing; the reason
    // goes to the caller in error.
    const platform::PictureText text = platform::PreparePictureText(drawing.ansi, drawing.options);
    if (!text.tooLarge.empty()) {
        error = "too large: " + text.tooLarge;
        return platform::PictureResult::TooLarge;
    }
    // The library draws as many rows as the text reaches: a shorter screen (or one with
    // nothing to draw) is drawn with a blank cell on the last row of a screen.
    const std::string rowsFilled = "\x1b[0m\x1b[" + std::to_string(kPictureMinRows) + ";1H ";
    // First try: a text that claims 25 rows or more is drawn as it is. A failure is returned at
    // once, but a picture lower than 25 * 16 = 400 pixels, or one whose size cannot be read, falls
    // through to the filled drawing below.
    if (!text.text.empty() && text.rows >= kPictureMinRows) {
        const platform::PictureResult result =
            platform::DrawAnsiPicture(drawing.ansi, drawing.options, png, error);
        int width = 0;
        int height = 0;
        if (result != platform::PictureResult::Drawn ||
            (platform::PngSize(png, width, height) &&
             height >= kPictureMinRows * kPictureRowPixels)) {
            return result;
        }
    }
    // The filler has to go in front of an end-of-file byte, as behind it it would lie past the
    // text's end. Without such a byte find gives npos, and min turns that into the full size.
    const size_t end = std::min(drawing.ansi.find(platform::kDosEndOfFile), drawing.ansi.size());
    return platform::DrawAnsiPicture(drawing.ansi.substr(0, end) + rowsFilled, drawing.options, png,
                                     error);
}

std::string WriteOutputFile(const std::string& host, std::string_view bytes,
                            platform::OutputWay* way) {
    const int err = platform::WriteNamedOutput(host, bytes, way);
    if (err == platform::kErrNone) return "";
    return (host == "-" ? std::string("Cannot write to standard output") : "Cannot write " + host) +
           ": " + IoErrorText(err);
}

std::string NumberedFileName(const std::string& file, int number) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    // The dot must belong to the last path part and not begin it: "dir.v2/shot" becomes
    // "dir.v2/shot-2", and "out/.png" becomes "out/.png-2", since a leading dot is no extension.
    const bool extension =
        dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
    const std::string tag = "-" + std::to_string(number);
    return extension ? file.substr(0, dot) + tag + file.substr(dot) : file + tag;
}
