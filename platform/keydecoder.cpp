// The terminal input decoder: xterm-family key sequences, mouse reports and UTF-8 text turned
// into the BIOS keystroke words of an enhanced keyboard.
//
// Choices made here:
// - Printable ASCII comes as the character alone (scan code 0): the key reader drops the scan
//   code of 0x20..0x7E anyway.
// - Control bytes give the words a PC keyboard gives for them: Ctrl-letters with the letter's
//   scan code (Ctrl-A 0x1E01), Ctrl-@ 0x0300, Ctrl-\ 0x2B1C, Ctrl-] 0x1B1D, Ctrl-^ 0x071E,
//   Ctrl-_ 0x0C1F. The exceptions are the keys terminals send as control bytes: CR is Enter
//   0x1C0D, LF (Ctrl-J) is Ctrl-Enter 0x1C0A, BS and DEL are Backspace 0x0E08, HT is Tab.
// - Modifiers on cursor and function keys (ESC[1;5A, ESC[5;5~, ESC[1;2P): Shift alone gives
//   the plain key for the grey block (as the BIOS does) and Shift-Fn for function keys; Ctrl
//   (with or without Shift) gives the BIOS Ctrl forms (Ctrl-Up 0x8DE0, Ctrl-F1 0x5E00); any
//   Alt, Meta, Super or Hyper is dropped like every Alt key. Lock-key bits are ignored.
// - Keys in the "CSI code;mods u" and "CSI 27;mods;code ~" forms decode like the bytes a plain
//   terminal sends for them (Ctrl+j is Ctrl-Enter, Ctrl+m is Enter); Ctrl-Tab is 0x9400.
// - Esc followed by Esc: the first is Esc at once (a key pressed twice quickly).
// - Esc followed by a UTF-8 character is Alt+character: the whole character goes with it.
// - SS3 takes exactly one final byte (ESC O 5 A style modifiers are not known). The keypad in
//   application mode gives its characters, and its Enter (ESC O M) the enhanced keyboard's
//   keypad Enter 0xE00D.
// - OSC strings (ESC ] ... BEL or ESC \) are dropped whole. If none ends before the timeout,
//   ESC ] was Alt+] and only those two bytes are dropped, so what was typed after it counts.
//   ESC P and the other string introducers are plain Alt keys: terminals send those strings
//   only as answers, and nothing here asks.
// - Bracketed paste is never switched on; if its markers come anyway they are unknown
//   sequences and the pasted text arrives as typing.
// - A typed glyph of the control range (♪ is 0x0D) would act as a control key, so it is
//   dropped; ⌂ and the upper half are taken.
// - Mouse: the button field keeps its button bits (0-2, 3 for an X10 release), the wheel bit 64
//   and the extra-button bit 128; bit 32 becomes Motion and the modifier bits 4, 8, 16 go.
//   SGR reports are decoded whether or not reporting is on: they cannot be mistaken for keys.
// - The terminal's own key strings (from its terminfo description) come first: a string that
//   the bytes begin with is its key, and bytes that could still become one wait for the
//   timeout. While mouse reporting is on, "ESC [ M" is a mouse report whatever a key string
//   says (a console whose F1 sends it then loses F1 only while reporting is on).
#include "platform/keydecoder.h"

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr uint8_t kEscByte = 0x1B;
constexpr uint16_t kEscKey = 0x011B;
constexpr uint16_t kEnterKey = 0x1C0D;
constexpr uint16_t kCtrlEnterKey = 0x1C0A;
constexpr uint16_t kBackspaceKey = 0x0E08;
constexpr uint16_t kTabKey = 0x0F09;
constexpr uint16_t kShiftTabKey = 0x0F00;
constexpr uint16_t kCtrlTabKey = 0x9400;
constexpr uint16_t kCtrlBackspaceKey = 0x0E7F;
constexpr uint16_t kKeypadEnterKey = 0xE00D;

DecodeStep Wait() {
    return {};
}

DecodeStep Drop(size_t consumed) {
    return {consumed, {}};
}

// A key word of 0 means "no key": the bytes are dropped.
DecodeStep Key(size_t consumed, uint16_t key) {
    DecodeStep step{consumed, {}};
    if (key != 0) {
        step.input.kind = DecodedInput::kKey;
        step.input.key = key;
    }
    return step;
}

DecodeStep Mouse(size_t consumed, const MouseReport& report) {
    DecodeStep step{consumed, {}};
    step.input.kind = DecodedInput::kMouse;
    step.input.mouse = report;
    return step;
}

// Scan codes of the letter keys A..Z of a US keyboard.
constexpr uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The word of a control byte 0x00..0x1F or DEL.
uint16_t ControlKey(uint8_t c) {
    switch (c) {
        case 0x00:
            return 0x0300;
        case 0x08:
            return kBackspaceKey;
        case 0x09:
            return kTabKey;
        case 0x0A:
            return kCtrlEnterKey;
        case 0x0D:
            return kEnterKey;
        case 0x1B:
            return kEscKey;
        case 0x1C:
            return 0x2B1C;
        case 0x1D:
            return 0x1B1D;
        case 0x1E:
            return 0x071E;
        case 0x1F:
            return 0x0C1F;
        case 0x7F:
            return kBackspaceKey;
        default:
            return static_cast<uint16_t>(kLetterScan[c - 1] << 8 | c);
    }
}

// The modifier field of xterm and kitty: 1 + a bit set.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;  // Alt, Meta, Super or Hyper: the key is dropped
};

Modifiers ModifiersOf(uint32_t field) {
    const uint32_t bits = (field == 0 ? 0 : field - 1) & ~uint32_t{64 | 128};  // lock keys
    return {(bits & 1) != 0, (bits & 4) != 0, (bits & ~uint32_t{1 | 4}) != 0};
}

// The grey cursor block of the enhanced keyboard.
struct CursorKey {
    uint16_t plain;
    uint16_t ctrl;
};
constexpr CursorKey kUp{0x48E0, 0x8DE0};
constexpr CursorKey kDown{0x50E0, 0x91E0};
constexpr CursorKey kLeft{0x4BE0, 0x73E0};
constexpr CursorKey kRight{0x4DE0, 0x74E0};
constexpr CursorKey kHome{0x47E0, 0x77E0};
constexpr CursorKey kEnd{0x4FE0, 0x75E0};
constexpr CursorKey kPageUp{0x49E0, 0x84E0};
constexpr CursorKey kPageDown{0x51E0, 0x76E0};
constexpr CursorKey kInsert{0x52E0, 0x92E0};
constexpr CursorKey kDelete{0x53E0, 0x93E0};

uint16_t CursorWord(const CursorKey& key, Modifiers m) {
    if (m.alt) return 0;
    return m.ctrl ? key.ctrl : key.plain;
}

// Function key N (1..12) with its modifiers, by the scan codes of the BIOS.
uint16_t FunctionWord(unsigned n, Modifiers m) {
    if (m.alt || n < 1 || n > 12) return 0;
    uint8_t scan = 0;
    if (n <= 10) {
        scan = static_cast<uint8_t>((m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B) + n - 1);
    } else {
        scan = static_cast<uint8_t>((m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85) + n - 11);
    }
    return static_cast<uint16_t>(scan << 8);
}

// A UTF-8 character at the front of Bytes (whose first byte is 0x80 or above).
struct Utf8Char {
    enum Status { kComplete, kIncomplete, kInvalid } status = kInvalid;
    size_t length = 1;
    char32_t codePoint = 0;
};

Utf8Char ReadUtf8(std::span<const uint8_t> bytes) {
    const uint8_t lead = bytes[0];
    Utf8Char u;
    // The range of the second byte excludes overlong forms, surrogates and code points past
    // U+10FFFF; the later bytes are plain continuation bytes.
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        u.length = 2;
        u.codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        u.length = 3;
        u.codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        u.length = 4;
        u.codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return u;
    }
    for (size_t i = 1; i < u.length; ++i) {
        if (i >= bytes.size()) {
            u.status = Utf8Char::kIncomplete;
            return u;
        }
        const uint8_t b = bytes[i];
        if (b < low || b > high) {
            u.status = Utf8Char::kInvalid;
            u.length = 1;
            return u;
        }
        low = 0x80;
        high = 0xBF;
        u.codePoint = u.codePoint << 6 | (b & 0x3F);
    }
    u.status = Utf8Char::kComplete;
    return u;
}

// The word of a non-ASCII character typed as text; 0 when it is to be dropped.
uint16_t TextWord(char32_t codePoint) {
    uint8_t ch = 0;
    if (!UnicodeToCp437(codePoint, ch) || ch < 0x20) return 0;
    return ch;
}

// A UTF-8 character that is not ASCII.
DecodeStep DecodeText(std::span<const uint8_t> bytes, bool timedOut) {
    const Utf8Char u = ReadUtf8(bytes);
    switch (u.status) {
        case Utf8Char::kComplete:
            return Key(u.length, TextWord(u.codePoint));
        case Utf8Char::kIncomplete:
            return timedOut ? Drop(bytes.size()) : Wait();
        default:
            return Drop(1);
    }
}

// A key of the "CSI code;mods u" and "CSI 27;mods;code ~" forms: a Unicode code point (or a
// kitty private-use number for keys without one) and its modifiers.
uint16_t CodedKeyWord(uint32_t code, Modifiers m) {
    if (m.alt) return 0;
    switch (code) {
        case 0x0D:
            return m.ctrl ? kCtrlEnterKey : kEnterKey;
        case 0x09:
            return m.ctrl ? kCtrlTabKey : m.shift ? kShiftTabKey : kTabKey;
        case 0x1B:
            return kEscKey;
        case 0x08:
        case 0x7F:
            return m.ctrl ? kCtrlBackspaceKey : kBackspaceKey;
        default:
            break;
    }
    if (code >= 0x20 && code <= 0x7E) {
        if (m.ctrl) {
            if (code == ' ') return ControlKey(0);
            if (code >= 0x40) return ControlKey(static_cast<uint8_t>(code & 0x1F));
            return 0;
        }
        if (m.shift && code >= 'a' && code <= 'z') code -= 'a' - 'A';
        return static_cast<uint16_t>(code);
    }
    if (code >= 0x80 && !m.ctrl) return TextWord(code);
    return 0;
}

constexpr size_t kMaxParams = 4;

// A complete control sequence "ESC [ prefix params intermediates final".
struct Csi {
    uint8_t prefix = 0;  // one of < = > ? right after the bracket, or 0
    uint8_t final = 0;
    size_t count = 0;                 // parameter fields present (an empty field counts)
    uint32_t param[kMaxParams] = {};  // the first sub-parameter of each field; empty is 0
    bool unusual = false;             // intermediates, a misplaced prefix or too many fields
};

uint16_t CsiKeyWord(const Csi& csi) {
    const uint32_t first = csi.param[0];
    const Modifiers m = ModifiersOf(csi.count >= 2 ? csi.param[1] : 1);
    // The letter forms: no parameter, or 1 and a modifier field.
    const bool letterForm = csi.count == 0 || (csi.count <= 2 && first <= 1);
    switch (csi.final) {
        case 'A':
            return letterForm ? CursorWord(kUp, m) : 0;
        case 'B':
            return letterForm ? CursorWord(kDown, m) : 0;
        case 'C':
            return letterForm ? CursorWord(kRight, m) : 0;
        case 'D':
            return letterForm ? CursorWord(kLeft, m) : 0;
        case 'H':
            return letterForm ? CursorWord(kHome, m) : 0;
        case 'F':
            return letterForm ? CursorWord(kEnd, m) : 0;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return letterForm ? FunctionWord(csi.final - 'P' + 1u, m) : 0;
        case 'Z':
            return letterForm && !m.alt ? kShiftTabKey : 0;
        case 'a':
            return csi.count == 0 ? kUp.plain : 0;  // rxvt's Shift-arrows
        case 'b':
            return csi.count == 0 ? kDown.plain : 0;
        case 'c':
            return csi.count == 0 ? kRight.plain : 0;
        case 'd':
            return csi.count == 0 ? kLeft.plain : 0;
        case 'u':
            return csi.count >= 1 && csi.count <= 2 ? CodedKeyWord(first, m) : 0;
        case '~':
            break;
        default:
            return 0;
    }
    if (first == 27 && csi.count == 3) return CodedKeyWord(csi.param[2], m);
    if (csi.count > 2) return 0;
    switch (first) {
        case 1:
        case 7:
            return CursorWord(kHome, m);
        case 2:
            return CursorWord(kInsert, m);
        case 3:
            return CursorWord(kDelete, m);
        case 4:
        case 8:
            return CursorWord(kEnd, m);
        case 5:
            return CursorWord(kPageUp, m);
        case 6:
            return CursorWord(kPageDown, m);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return FunctionWord(first - 10, m);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return FunctionWord(first - 11, m);
        case 23:
        case 24:
            return FunctionWord(first - 12, m);
        default:
            return 0;
    }
}

uint16_t Clamp16(uint32_t v) {
    return static_cast<uint16_t>(v > 0xFFFF ? 0xFFFF : v);
}

// The report of an xterm button code; Press as the report says.
MouseReport MouseOf(uint32_t code, bool press, uint16_t column, uint16_t row) {
    return {static_cast<uint8_t>(code & 0xC3), press, (code & 32) != 0, column, row};
}

// "ESC [ M b x y": three raw bytes, each 32 above its value.
DecodeStep DecodeX10Mouse(std::span<const uint8_t> bytes, bool timedOut) {
    if (bytes.size() < 6) return timedOut ? Drop(bytes.size()) : Wait();
    const auto value = [&](size_t i) -> uint8_t { return bytes[i] >= 32 ? bytes[i] - 32 : 0; };
    const uint8_t code = value(3);
    const bool press = (code & 3) != 3 || (code & 0xC0) != 0;
    return Mouse(6, MouseOf(code, press, value(4), value(5)));
}

// "ESC [ [ A" to "ESC [ [ E": F1 to F5 of the Linux console.
DecodeStep DecodeConsoleFunctionKey(std::span<const uint8_t> bytes, bool timedOut) {
    if (bytes.size() < 4) return timedOut ? Drop(bytes.size()) : Wait();
    const uint8_t c = bytes[3];
    if (c >= 'A' && c <= 'E') return Key(4, FunctionWord(c - 'A' + 1u, {}));
    return Drop(c >= 0x40 && c <= 0x7E ? 4 : 3);
}

DecodeStep DecodeCsi(std::span<const uint8_t> bytes, bool timedOut, bool mouseReporting) {
    if (bytes.size() < 3) return timedOut ? Drop(bytes.size()) : Wait();
    if (bytes[2] == '[') return DecodeConsoleFunctionKey(bytes, timedOut);
    if (bytes[2] == 'M' && mouseReporting) return DecodeX10Mouse(bytes, timedOut);

    Csi csi;
    size_t i = 2;
    size_t field = 0;
    bool inSub = false;
    for (; i < bytes.size() && bytes[i] >= 0x30 && bytes[i] <= 0x3F; ++i) {
        const uint8_t c = bytes[i];
        if (c >= '0' && c <= '9') {
            csi.count = field + 1;
            if (!inSub && field < kMaxParams && csi.param[field] < 100000) {
                csi.param[field] = csi.param[field] * 10 + (c - '0');
            }
        } else if (c == ';') {
            ++field;
            csi.count = field + 1;
            inSub = false;
        } else if (c == ':') {
            csi.count = field + 1;
            inSub = true;
        } else if (i == 2) {
            csi.prefix = c;
        } else {
            csi.unusual = true;
        }
    }
    if (field >= kMaxParams) csi.unusual = true;
    for (; i < bytes.size() && bytes[i] >= 0x20 && bytes[i] <= 0x2F; ++i) csi.unusual = true;
    if (i == bytes.size()) return timedOut ? Drop(i) : Wait();
    // A byte no control sequence holds breaks it off; it is decoded next.
    if (bytes[i] < 0x40 || bytes[i] > 0x7E) return Drop(i);
    csi.final = bytes[i];
    const size_t length = i + 1;

    if (csi.unusual) return Drop(length);
    if (csi.prefix == '<') {
        // SGR mouse: "ESC [ < b ; x ; y M" for a press or motion, "... m" for a release.
        if ((csi.final != 'M' && csi.final != 'm') || csi.count != 3) return Drop(length);
        return Mouse(length, MouseOf(csi.param[0], csi.final == 'M', Clamp16(csi.param[1]),
                                     Clamp16(csi.param[2])));
    }
    if (csi.prefix != 0) return Drop(length);
    return Key(length, CsiKeyWord(csi));
}

// "ESC O x": one final byte.
DecodeStep DecodeSs3(std::span<const uint8_t> bytes, bool timedOut) {
    if (bytes.size() < 3) return timedOut ? Drop(bytes.size()) : Wait();
    const uint8_t c = bytes[2];
    const Modifiers none{};
    switch (c) {
        case 'A':
            return Key(3, kUp.plain);
        case 'B':
            return Key(3, kDown.plain);
        case 'C':
            return Key(3, kRight.plain);
        case 'D':
            return Key(3, kLeft.plain);
        case 'H':
            return Key(3, kHome.plain);
        case 'F':
            return Key(3, kEnd.plain);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return Key(3, FunctionWord(c - 'P' + 1u, none));
        case 'a':
            return Key(3, kUp.ctrl);  // rxvt's Ctrl-arrows
        case 'b':
            return Key(3, kDown.ctrl);
        case 'c':
            return Key(3, kRight.ctrl);
        case 'd':
            return Key(3, kLeft.ctrl);
        case 'M':
            return Key(3, kKeypadEnterKey);
        case 'X':
            return Key(3, '=');
        default:
            break;
    }
    if (c >= 'j' && c <= 'y') return Key(3, static_cast<uint16_t>(c - 0x40));  // keypad * to 9
    // Not a final byte: ESC O was Alt+O, and the byte is decoded next.
    return Drop(c >= 0x40 && c <= 0x7E ? 3 : 2);
}

// "ESC ] ... BEL" or "ESC ] ... ESC \".
DecodeStep DecodeOsc(std::span<const uint8_t> bytes, bool timedOut) {
    for (size_t i = 2; i < bytes.size(); ++i) {
        const uint8_t c = bytes[i];
        if (c == 0x07 || c == 0x18 || c == 0x1A) return Drop(i + 1);  // BEL ends, CAN, SUB cancel
        if (c == kEscByte) {
            if (i + 1 == bytes.size()) break;
            return Drop(bytes[i + 1] == '\\' ? i + 2 : i);
        }
    }
    return timedOut ? Drop(2) : Wait();
}

// The key string of Keys that Bytes begin with (the longest one), or a wait while Bytes could
// still become a longer one; nothing (consumed 0, kNothing) when no key string fits.
DecodeStep DecodeKeyString(std::span<const uint8_t> bytes, bool timedOut,
                           std::span<const KeyString> keys, bool& found) {
    const KeyString* match = nullptr;
    bool longer = false;
    for (const KeyString& k : keys) {
        const size_t n = k.bytes.size();
        const size_t common = n < bytes.size() ? n : bytes.size();
        bool same = true;
        for (size_t i = 0; i < common && same; ++i) {
            same = static_cast<uint8_t>(k.bytes[i]) == bytes[i];
        }
        if (!same) continue;
        if (n <= bytes.size()) {
            if (match == nullptr || n > match->bytes.size()) match = &k;
        } else {
            longer = true;
        }
    }
    found = true;
    if (longer && !timedOut) return Wait();
    if (match != nullptr) return Key(match->bytes.size(), match->key);
    found = false;
    return {};
}

DecodeStep DecodeEscape(std::span<const uint8_t> bytes, bool timedOut, bool mouseReporting) {
    if (bytes.size() == 1) return timedOut ? Key(1, kEscKey) : Wait();
    const uint8_t c = bytes[1];
    switch (c) {
        case '[':
            return DecodeCsi(bytes, timedOut, mouseReporting);
        case 'O':
            return DecodeSs3(bytes, timedOut);
        case ']':
            return DecodeOsc(bytes, timedOut);
        case kEscByte:
            return Key(1, kEscKey);
        default:
            break;
    }
    if (c < 0x80) return Drop(2);  // Alt+key
    const Utf8Char u = ReadUtf8(bytes.subspan(1));
    if (u.status == Utf8Char::kIncomplete) return timedOut ? Drop(bytes.size()) : Wait();
    return Drop(1 + u.length);
}

}  // namespace

std::span<const std::string_view> KeyCapabilityNames() {
    static constexpr std::string_view kNames[] = {
        "kf1",   "kf2",   "kf3",   "kf4",   "kf5",   "kf6",   "kf7",  "kf8",
        "kf9",   "kf10",  "kf11",  "kf12",  "khome", "kend",  "kpp",  "knp",
        "kich1", "kdch1", "kcuu1", "kcud1", "kcub1", "kcuf1", "kcbt", "kent"};
    return kNames;
}

uint16_t KeyCapabilityWord(std::string_view name) {
    if (name.size() >= 3 && name.size() <= 4 && name.substr(0, 2) == "kf") {
        unsigned n = 0;
        for (char c : name.substr(2)) {
            if (c < '0' || c > '9') return 0;
            n = n * 10 + static_cast<unsigned>(c - '0');
        }
        return FunctionWord(n, {});
    }
    struct Named {
        std::string_view name;
        uint16_t key;
    };
    static constexpr Named kWords[] = {
        {"khome", kHome.plain},   {"kend", kEnd.plain},     {"kpp", kPageUp.plain},
        {"knp", kPageDown.plain}, {"kich1", kInsert.plain}, {"kdch1", kDelete.plain},
        {"kcuu1", kUp.plain},     {"kcud1", kDown.plain},   {"kcub1", kLeft.plain},
        {"kcuf1", kRight.plain},  {"kcbt", kShiftTabKey},   {"kent", kKeypadEnterKey}};
    for (const Named& n : kWords) {
        if (n.name == name) return n.key;
    }
    return 0;
}

DecodeStep DecodeInput(std::span<const uint8_t> bytes, bool timedOut, bool mouseReporting,
                       std::span<const KeyString> keys) {
    if (bytes.empty()) return Wait();
    const uint8_t c = bytes[0];
    if (c == kEscByte && !keys.empty() &&
        !(mouseReporting && bytes.size() >= 3 && bytes[1] == '[' && bytes[2] == 'M')) {
        bool found = false;
        const DecodeStep step = DecodeKeyString(bytes, timedOut, keys, found);
        if (found) return step;
    }
    if (c == kEscByte) return DecodeEscape(bytes, timedOut, mouseReporting);
    if (c < 0x20 || c == 0x7F) return Key(1, ControlKey(c));
    if (c < 0x80) return Key(1, c);
    return DecodeText(bytes, timedOut);
}

void KeyReader::Add(std::span<const uint8_t> bytes, uint64_t nowMs) {
    if (bytes.empty()) return;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    lastByteMs_ = nowMs;
}

void KeyReader::Decode(uint64_t nowMs, bool closed, bool mouseReporting,
                       std::vector<DecodedInput>& out) {
    const bool timedOut = closed || nowMs - lastByteMs_ >= kEscTimeoutMs;
    size_t at = 0;
    while (at < pending_.size()) {
        const DecodeStep step =
            DecodeInput(std::span<const uint8_t>(pending_.data() + at, pending_.size() - at),
                        timedOut, mouseReporting, keys_);
        if (step.consumed == 0) break;
        at += step.consumed;
        if (step.input.kind != DecodedInput::kNothing) out.push_back(step.input);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

int KeyReader::WaitMs(uint64_t nowMs) const {
    if (pending_.empty()) return -1;
    const uint64_t waited = nowMs - lastByteMs_;
    return waited >= kEscTimeoutMs ? 0 : static_cast<int>(kEscTimeoutMs - waited);
}

}  // namespace platform
