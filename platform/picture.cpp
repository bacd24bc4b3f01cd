// libansilove, loaded on first use: the text is handed to it as a memory file, which it maps
// as it maps any screen file, and the PNG it makes is copied out.
#include "platform/picture.h"

#include <ansilove.h>
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ansiscan.h"
#include "platform/loaded_library.h"
#include "platform/pc_text.h"

namespace platform {

namespace {

// A test setting: the name of the library loaded in place of libansilove.so.1, so that a test
// can see what the programs do on a machine without it.
constexpr char kPictureLibrarySetting[] = "JUBILO_TEST_ANSILOVE_LIBRARY";

struct AnsiloveLibrary {
    decltype(&ansilove_init) init = nullptr;
    decltype(&ansilove_loadfile) loadFile = nullptr;
    decltype(&ansilove_ansi) ansi = nullptr;
    decltype(&ansilove_error) errorText = nullptr;
    decltype(&ansilove_clean) clean = nullptr;
};

// The library once loaded (it stays mapped); null while it cannot be loaded.
const AnsiloveLibrary* Ansilove() {
    static AnsiloveLibrary library;
    static bool loaded = false;
    if (loaded) return &library;
    void* handle = dlopen(LibraryToLoad(kPictureLibrarySetting, kPictureLibraryName).c_str(),
                          RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    AnsiloveLibrary l;
    if (!Resolve(handle, "ansilove_init", l.init) ||
        !Resolve(handle, "ansilove_loadfile", l.loadFile) ||
        !Resolve(handle, "ansilove_ansi", l.ansi) ||
        !Resolve(handle, "ansilove_error", l.errorText) ||
        !Resolve(handle, "ansilove_clean", l.clean)) {
        dlclose(handle);
        return nullptr;
    }
    library = l;
    loaded = true;
    return &library;
}

std::string NoLibraryLine() {
    return std::string("The pictures need ") + kPictureLibraryName +
           ", which cannot be loaded: install the Debian package " + kPictureLibraryPackage + ".";
}

// A memory file holding Bytes, open for reading; -1 when it cannot be made.
int MemoryFile(std::string_view bytes) {
    const int fd = memfd_create("jubilo-screen", MFD_CLOEXEC);
    if (fd < 0) return -1;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    return fd;
}

uint32_t BigEndian(std::string_view bytes, size_t at) {
    uint32_t n = 0;
    for (size_t i = 0; i < 4; ++i) n = (n << 8) | static_cast<uint8_t>(bytes[at + i]);
    return n;
}

}  // namespace

namespace {

// The library's pictures: 16 pixels a row (its code-page fonts); a byte a pixel, and half a
// byte more for the PNG made of it (its rows, its growing buffer and the copy taken of it);
// with 24-bit colours 4 bytes a pixel, and as many again for the rows of the PNG. And a
// record of about 20 bytes for every character drawn since the screen was last erased, kept
// in blocks of 65536. The longest sequence it reads whole is 13 bytes and a final.
constexpr uint64_t kRowPixels = 16;
constexpr uint64_t kHalfBytesAPixel = 3;
constexpr uint64_t kHalfBytesAPixelInTrueColour = 16;
constexpr uint64_t kCharacterRecordBytes = 24;
constexpr uint64_t kCharacterBlock = 65536;
constexpr size_t kLongestParameters = 13;

constexpr char kEsc = 0x1b;

// Number N of a control sequence's parameters ("5;10": 0 is 5, 1 is 10), 0 when it is not
// given; never more than Cap, however many digits it has.
int64_t Parameter(std::string_view parameters, int n, int64_t cap) {
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        start = parameters.find(';', start);
        if (start == std::string_view::npos) return 0;
        ++start;
    }
    int64_t value = 0;
    for (size_t i = start; i < parameters.size() && parameters[i] != ';'; ++i) {
        value = std::min(cap, value * 10 + (parameters[i] - '0'));
    }
    return value;
}

int64_t Count(std::string_view parameters, int64_t cap) {
    return std::clamp<int64_t>(Parameter(parameters, 0, cap), 1, cap);
}

// The colour sequence of Parameters as sequences the library reads whole: each number
// without its leading zeros (at most 999), as many numbers in each as fit.
void AppendColours(std::string_view parameters, std::string& out) {
    std::string part;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(parameters.find(';', start), parameters.size());
        std::string number;
        if (end > start) number = std::to_string(Parameter(parameters.substr(start, end - start), 0, 999));
        if (!part.empty() && part.size() + 1 + number.size() > kLongestParameters) {
            out += "\x1b[" + part + "m";
            part.clear();
        } else if (start > 0) {
            part += ';';
        }
        part += number;
        if (end >= parameters.size()) break;
        start = end + 1;
    }
    out += "\x1b[" + part + "m";
}

uint64_t MiB(uint64_t bytes) {
    return (bytes + 1024 * 1024 - 1) / (1024 * 1024);
}

}  // namespace

PictureText PreparePictureText(std::string_view ansi, const PictureOptions& options) {
    const int64_t columns = std::clamp(options.columns, 1, kPictureMaxColumns);
    const uint64_t cellPixels = options.bits == 9 ? 9 : 8;
    const int64_t rowCap = kPictureMaxRows + 1;  // a move goes at most one row past the last
    PictureText picture;
    std::string& out = picture.text;
    int64_t row = 0;
    int64_t column = 0;
    int64_t lastRow = -1;  // the last row a character is drawn on
    int64_t savedRow = 0;
    int64_t savedColumn = 0;
    uint64_t drawn = 0;  // characters since the screen was erased
    uint64_t mostDrawn = 0;
    bool trueColour = false;
    bool beyond = false;  // a character beyond the last row, or the cursor further down
    bool overBudget = false;  // the text and the characters alone take more than the bound
    // Before every byte and sequence it reads, the library begins the next row when the
    // column has reached the width.
    const auto wrap = [&] {
        if (column == columns) {
            ++row;
            column = 0;
        }
    };
    const auto sequence = [&](const std::string& parameters, char final) {
        wrap();
        out += kEsc;
        out += '[';
        out += parameters;
        out += final;
    };
    const auto recordBytes = [&] {
        return (mostDrawn + kCharacterBlock - 1) / kCharacterBlock * kCharacterBlock *
               kCharacterRecordBytes;
    };
    const std::string_view text = ansi.substr(0, std::min(ansi.find(kDosEndOfFile), ansi.size()));
    for (size_t at = 0; at < text.size() && !beyond && !overBudget;) {
        const AnsiPiece piece = ScanAnsiPiece(text, at);
        const std::string_view p = piece.parameters;
        if (piece.kind == AnsiPieceKind::Text) {
            for (size_t i = at; i < piece.end && !beyond; ++i) {
                const char c = text[i];
                wrap();
                if (c == '\n') {
                    ++row;
                    column = 0;
                } else if (c == '\r') {
                    // the library goes back to the row's start at the LF only
                } else if (c == '\t') {
                    column += 8;
                } else {
                    lastRow = std::max(lastRow, row);
                    mostDrawn = std::max(mostDrawn, ++drawn);
                    ++column;
                }
                beyond = lastRow >= kPictureMaxRows || row > kPictureMaxRows;
            }
            out.append(text.substr(at, piece.end - at));
        } else if (piece.kind == AnsiPieceKind::ControlSequence && PlainParameters(p)) {
            switch (piece.final) {
                case 'A':
                case 'B': {
                    const int64_t n = Count(p, rowCap);
                    sequence(std::to_string(n), piece.final);
                    row = piece.final == 'A' ? std::max<int64_t>(0, row - n) : row + n;
                    break;
                }
                case 'C':
                case 'D': {
                    const int64_t n = Count(p, columns);
                    sequence(std::to_string(n), piece.final);
                    column = piece.final == 'C' ? std::min(columns, column + n)
                                                : std::max<int64_t>(0, column - n);
                    break;
                }
                case 'H':
                case 'f': {
                    const int64_t r = std::clamp<int64_t>(Parameter(p, 0, rowCap), 1, rowCap);
                    const int64_t c = std::clamp<int64_t>(Parameter(p, 1, columns), 1, columns);
                    sequence(std::to_string(r) + ";" + std::to_string(c), 'H');
                    row = r - 1;
                    column = c - 1;
                    break;
                }
                case 's':
                    sequence("", 's');
                    savedRow = row;
                    savedColumn = column;
                    break;
                case 'u':
                    sequence("", 'u');
                    row = savedRow;
                    column = savedColumn;
                    break;
                case 'J':
                    if (Parameter(p, 0, 3) == 2) {
                        sequence("2", 'J');
                        row = 0;
                        column = 0;
                        lastRow = -1;
                        drawn = 0;
                    }
                    break;
                case 'm':
                    wrap();
                    AppendColours(p, out);
                    break;
                case 't':
                    if (p.size() <= kLongestParameters) {
                        sequence(std::string(p), 't');
                        trueColour = true;
                    }
                    break;
                default:
                    break;
            }
            beyond = row > kPictureMaxRows;
        }
        at = piece.end;
        overBudget = out.size() + recordBytes() > kPictureMaxBytes;
        if (overBudget) break;
    }
    picture.rows = static_cast<int>(std::max<int64_t>(lastRow, 0) + 1);
    const uint64_t pixels = static_cast<uint64_t>(columns) * cellPixels *
                            static_cast<uint64_t>(picture.rows) * kRowPixels;
    picture.bytes = pixels * (trueColour ? kHalfBytesAPixelInTrueColour : kHalfBytesAPixel) / 2 +
                    recordBytes() + out.size();
    if (beyond) {
        picture.tooLarge = "more than " + std::to_string(kPictureMaxRows) + " rows";
    } else if (overBudget) {
        picture.tooLarge =
            "drawing it would take more than " + std::to_string(MiB(kPictureMaxBytes)) + " MiB";
    } else if (picture.bytes > kPictureMaxBytes) {
        picture.tooLarge = "drawing it would take " + std::to_string(MiB(picture.bytes)) +
                           " MiB, more than " + std::to_string(MiB(kPictureMaxBytes));
    }
    if (!picture.tooLarge.empty()) std::string().swap(out);
    return picture;
}

bool PictureLibraryLoads(std::string& error) {
    if (Ansilove() != nullptr) return true;
    error = NoLibraryLine();
    return false;
}

PictureResult DrawAnsiPicture(std::string_view ansi, const PictureOptions& options,
                              std::string& png, std::string& error) {
    const AnsiloveLibrary* library = Ansilove();
    if (library == nullptr) {
        error = NoLibraryLine();
        return PictureResult::NoLibrary;
    }
    png.clear();
    PictureOptions bounded = options;
    bounded.columns = std::clamp(options.columns, 1, kPictureMaxColumns);
    const PictureText text = PreparePictureText(ansi, bounded);
    if (!text.tooLarge.empty()) {
        error = "too large: " + text.tooLarge;
        return PictureResult::TooLarge;
    }
    if (text.text.empty()) {
        error = "an empty text";
        return PictureResult::Failed;
    }
    const int fd = MemoryFile(text.text);
    if (fd < 0) {
        error = "no memory file for the text";
        return PictureResult::Failed;
    }
    ansilove_ctx ctx;
    ansilove_options o;
    library->init(&ctx, &o);
    o.columns = static_cast<int16_t>(bounded.columns);
    o.bits = static_cast<uint8_t>(bounded.bits == 9 ? 9 : 8);
    o.icecolors = bounded.iceColours;
    o.font = bounded.font;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    PictureResult result = PictureResult::Failed;
    if (library->loadFile(&ctx, path.c_str()) != 0 || library->ansi(&ctx, &o) != 0) {
        const char* why = library->errorText(&ctx);
        error = why != nullptr ? why : "the library refused the text";
    } else if (ctx.png.buffer == nullptr || ctx.png.length <= 0) {
        error = "no picture made";
    } else {
        png.assign(reinterpret_cast<const char*>(ctx.png.buffer),
                   static_cast<size_t>(ctx.png.length));
        result = PictureResult::Drawn;
    }
    library->clean(&ctx);
    close(fd);
    return result;
}

uint8_t PictureFontNamed(std::string_view name) {
    while (!name.empty() && (name.back() == '\0' || name.back() == ' ')) name.remove_suffix(1);
    struct Font {
        const char* name;
        uint8_t font;
    };
    static constexpr Font kFonts[] = {
        {"IBM VGA", ANSILOVE_FONT_CP437},     {"IBM VGA 437", ANSILOVE_FONT_CP437},
        {"IBM VGA 737", ANSILOVE_FONT_CP737}, {"IBM VGA 775", ANSILOVE_FONT_CP775},
        {"IBM VGA 850", ANSILOVE_FONT_CP850}, {"IBM VGA 852", ANSILOVE_FONT_CP852},
        {"IBM VGA 855", ANSILOVE_FONT_CP855}, {"IBM VGA 857", ANSILOVE_FONT_CP857},
        {"IBM VGA 860", ANSILOVE_FONT_CP860}, {"IBM VGA 861", ANSILOVE_FONT_CP861},
        {"IBM VGA 862", ANSILOVE_FONT_CP862}, {"IBM VGA 863", ANSILOVE_FONT_CP863},
        {"IBM VGA 865", ANSILOVE_FONT_CP865}, {"IBM VGA 866", ANSILOVE_FONT_CP866},
        {"IBM VGA 869", ANSILOVE_FONT_CP869},
    };
    for (const Font& f : kFonts) {
        if (name == f.name) return f.font;
    }
    return 0;
}

bool PngSize(std::string_view png, int& width, int& height) {
    if (png.size() < 24 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR") {
        return false;
    }
    const uint32_t w = BigEndian(png, 16);
    const uint32_t h = BigEndian(png, 20);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace platform
