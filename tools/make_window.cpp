// make_window: builds a window file (a sequence of 4005-byte window records) from its
// readable source. Usage: make_window SOURCE OUTPUT.
//
// The source is lines of blank-separated words; a text is written in double quotes and
// holds printable ASCII only; "#" starts a comment line. A is a colour-role number 1..11 in
// a coded window, an attribute byte (decimal or 0x..) in a plain one. Coordinates are screen
// columns and rows (1-based), the same numbers the programs use for the fields they write
// into the window.
//
//   window N X1 Y1 X2 Y2 coded|plain   starts window N (0, 1, ... in order) on that rectangle
//   fill A                             every cell of the rectangle becomes a blank in A
//   frame STYLE A                      the rectangle's border, STYLE one of double, single,
//                                      double-vertical, single-vertical (the line the sides
//                                      are drawn in) or solid
//   bar Y A                            a line across the frame on row Y, joined to its sides
//                                      with tees (not for solid frames)
//   text X Y A "..."                   text from (X, Y) rightwards
//   right X Y A "..."                  text ending in column X of row Y
//   centre Y A "..."                   text centred between the frame's sides on row Y
//
// Every cell written must lie inside its window's rectangle.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/safefile.h"
#include "tools/source_text.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

using sourcetext::Fail;
using sourcetext::Number;
using sourcetext::Source;
using sourcetext::Words;

struct Window {
    WindowRecord record;
    int frameStyle = -1;  // -1 until a frame is drawn
};

std::string Text(const Source& src, const std::string& word) {
    if (word.empty() || word[0] != '"') Fail(src, "a text in double quotes expected: " + word);
    const std::string text = word.substr(1);
    for (char c : text) {
        if (c < 0x20 || c > 0x7E) Fail(src, "a text holds printable ASCII only");
    }
    return text;
}

int FrameStyle(const Source& src, const std::string& word) {
    const char* names[] = {"double", "single", "double-vertical", "single-vertical", "solid"};
    for (int i = 0; i < 5; ++i) {
        if (word == names[i]) return i;
    }
    Fail(src, "unknown frame style: " + word);
}

class Builder {
  public:
    explicit Builder(std::string path) { src_.path = std::move(path); }

    void Line(const std::string& line) {
        ++src_.line;
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') return;
        const std::vector<std::string> w = Words(src_, line);
        const std::string& verb = w[0];
        if (verb == "window") {
            Expect(w, 7);
            const int n = Number(src_, w[1], 0, 255);
            if (n != static_cast<int>(windows_.size())) {
                Fail(src_, "window " + std::to_string(windows_.size()) + " expected next");
            }
            Window win;
            WindowRecord& r = win.record;
            r.X1 = static_cast<uint8_t>(Number(src_, w[2], 1, 80));
            r.Y1 = static_cast<uint8_t>(Number(src_, w[3], 1, 25));
            r.X2 = static_cast<uint8_t>(Number(src_, w[4], r.X1, 80));
            r.Y2 = static_cast<uint8_t>(Number(src_, w[5], r.Y1, 25));
            if (w[6] != "coded" && w[6] != "plain") Fail(src_, "coded or plain expected");
            r.ColourCoded = w[6] == "coded" ? 1 : 0;
            windows_.push_back(win);
            return;
        }
        if (windows_.empty()) Fail(src_, "a window line must come first");
        Window& win = windows_.back();
        const WindowRecord& r = win.record;
        if (verb == "fill") {
            Expect(w, 2);
            const uint8_t a = Attr(w[1]);
            for (int y = r.Y1; y <= r.Y2; ++y) {
                for (int x = r.X1; x <= r.X2; ++x) Put(x, y, ' ', a);
            }
        } else if (verb == "frame") {
            Expect(w, 3);
            win.frameStyle = FrameStyle(src_, w[1]);
            const uint8_t* f = BoxFrames[win.frameStyle];
            const uint8_t a = Attr(w[2]);
            for (int x = r.X1; x <= r.X2; ++x) {
                Put(x, r.Y1, f[4], a);
                Put(x, r.Y2, f[6], a);
            }
            for (int y = r.Y1; y <= r.Y2; ++y) {
                Put(r.X1, y, f[5], a);
                Put(r.X2, y, f[5], a);
            }
            Put(r.X1, r.Y1, f[0], a);
            Put(r.X2, r.Y1, f[1], a);
            Put(r.X1, r.Y2, f[2], a);
            Put(r.X2, r.Y2, f[3], a);
        } else if (verb == "bar") {
            Expect(w, 3);
            if (win.frameStyle < 0 || win.frameStyle > 3) {
                Fail(src_, "bar needs a line frame first");
            }
            const uint8_t* f = PanelFrames[win.frameStyle];
            const int y = Number(src_, w[1], r.Y1 + 1, r.Y2 - 1);
            const uint8_t a = Attr(w[2]);
            for (int x = r.X1 + 1; x < r.X2; ++x) Put(x, y, f[4], a);
            Put(r.X1, y, f[6], a);
            Put(r.X2, y, f[7], a);
        } else if (verb == "text" || verb == "right") {
            Expect(w, 5);
            const int x = Number(src_, w[1], 1, 80);
            const int y = Number(src_, w[2], 1, 25);
            const uint8_t a = Attr(w[3]);
            const std::string text = Text(src_, w[4]);
            const int start = verb == "text" ? x : x - static_cast<int>(text.size()) + 1;
            PutText(start, y, a, text);
        } else if (verb == "centre") {
            Expect(w, 4);
            const int y = Number(src_, w[1], 1, 25);
            const uint8_t a = Attr(w[2]);
            const std::string text = Text(src_, w[3]);
            const int inside = r.X2 - r.X1 - 1;
            PutText(r.X1 + 1 + (inside - static_cast<int>(text.size())) / 2, y, a, text);
        } else {
            Fail(src_, "unknown line: " + verb);
        }
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes(windows_.size() * kWindowRecordSize);
        for (size_t i = 0; i < windows_.size(); ++i) {
            EncodeWindowRecord(windows_[i].record, bytes.data() + i * kWindowRecordSize);
        }
        return bytes;
    }

    bool Empty() const { return windows_.empty(); }

  private:
    void Expect(const std::vector<std::string>& w, size_t count) {
        if (w.size() != count) {
            Fail(src_, w[0] + " takes " + std::to_string(count - 1) + " values");
        }
    }

    uint8_t Attr(const std::string& word) {
        const bool coded = windows_.back().record.ColourCoded != 0;
        return static_cast<uint8_t>(coded ? Number(src_, word, 1, 11) : Number(src_, word, 0, 255));
    }

    void Put(int x, int y, uint8_t ch, uint8_t attr) {
        WindowRecord& r = windows_.back().record;
        if (x < r.X1 || x > r.X2 || y < r.Y1 || y > r.Y2) {
            Fail(src_, "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") lies outside the window");
        }
        const size_t at = static_cast<size_t>(((y - 1) * 80 + (x - 1)) * 2);
        r.Image.bytes[at] = ch;
        r.Image.bytes[at + 1] = attr;
    }

    void PutText(int x, int y, uint8_t attr, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            Put(x + static_cast<int>(i), y, static_cast<uint8_t>(text[i]), attr);
        }
    }

    Source src_;
    std::vector<Window> windows_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_window SOURCE OUTPUT\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "make_window: cannot read %s\n", argv[1]);
        return 1;
    }
    Builder builder(argv[1]);
    for (std::string line; std::getline(in, line);) builder.Line(line);
    if (builder.Empty()) {
        std::fprintf(stderr, "make_window: %s defines no window\n", argv[1]);
        return 1;
    }
    const std::vector<uint8_t> bytes = builder.Bytes();
    if (platform::ReplaceHostFile(argv[2], platform::BytesOf(bytes.data(), bytes.size())) !=
        platform::kErrNone) {
        std::fprintf(stderr, "make_window: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
