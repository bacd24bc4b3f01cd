// The field editor: EditField (keys and mouse) and KeyEditField (keys only) share one loop.
#include "tui/fieldedit.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "codec/text.h"
#include "platform/bios.h"
#include "tui/screen.h"

namespace {

constexpr size_t kMaxFieldText = 80;

// A field while it is edited. Cells is the working copy of the field's cells on the screen;
// Len of them count as the value, Pos (1..Width) is the cursor cell.
struct Field {
    uint8_t x, y, width;
    DataType kind;
    uint8_t attr;
    std::string cells;
    uint8_t len = 0;
    uint8_t pos = 1;
    bool insertMode = false;
    bool firstKey = true;
};

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsIntegerKind(DataType kind) {
    return kind == kByte || kind == kShortInt || kind == kInteger || kind == kWord ||
           kind == kLongInt;
}

bool InRange(DataType kind, int64_t v) {
    switch (kind) {
        case kByte: return v >= 0 && v <= 255;
        case kShortInt: return v >= -128 && v <= 127;
        case kInteger: return v >= -32768 && v <= 32767;
        case kWord: return v >= 0 && v <= 65535;
        case kLongInt: return v >= INT32_MIN && v <= INT32_MAX;
        default: return false;
    }
}

// Reads a trimmed text as the integer kinds do: an optional minus sign and then digits only.
// False when the text is no such number (it then stands for 0). Values far beyond every
// kind's range are held at a ceiling so that long texts cannot overflow the reading.
bool ReadInteger(const std::string& text, int64_t& value) {
    constexpr int64_t kCeiling = 100'000'000'000'000'000;
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    if (i == text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(static_cast<uint8_t>(text[i]))) return false;
        if (v < kCeiling) v = v * 10 + (text[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Reads a trimmed text as a real: an optional minus sign, digits with at most one point, at
// least one digit. False when the text is no such number (it then stands for 0).
bool ReadReal(const std::string& text, double& value) {
    size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) return false;
    value = std::strtod(text.c_str(), nullptr);
    return true;
}

// The characters Kind lets the user type.
bool Accepts(DataType kind, uint8_t c) {
    switch (kind) {
        case kShortInt:
        case kInteger:
        case kLongInt: return c == ' ' || c == '-' || IsDigit(c);
        case kByte:
        case kWord: return c == ' ' || IsDigit(c);
        case kReal: return c == ' ' || c == '-' || c == '.' || IsDigit(c);
        case kChar:
        case kString: return true;
        default: return false;
    }
}

template <class T>
constexpr bool kNoKind = false;

// The type code of each kind of variable the editors take.
template <class T>
consteval DataType KindOf() {
    if constexpr (std::is_same_v<T, uint8_t>) {
        return kByte;
    } else if constexpr (std::is_same_v<T, char>) {
        return kChar;
    } else if constexpr (std::is_same_v<T, int8_t>) {
        return kShortInt;
    } else if constexpr (std::is_same_v<T, int16_t>) {
        return kInteger;
    } else if constexpr (std::is_same_v<T, uint16_t>) {
        return kWord;
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return kLongInt;
    } else if constexpr (std::is_same_v<T, Real48>) {
        return kReal;
    } else {
        static_assert(std::is_same_v<T, std::string> || kNoKind<T>, "no field kind for this type");
        return kString;
    }
}

// The text the field starts with; integers show zero as the digit 0.
template <class T>
std::string StartText(const T& number) {
    return std::to_string(number);
}
std::string StartText(char c) { return std::string(1, c); }
std::string StartText(const Real48& real) { return Num2Str(real.bytes.data(), kReal); }
std::string StartText(const std::string& text) { return text.substr(0, kMaxFieldText); }

// Whether the value the field would store fits Kind. A text that is no number stores 0 and
// so always fits.
bool ValueFits(const Field& f) {
    const std::string text = Trim(f.cells.substr(0, f.len));
    if (IsIntegerKind(f.kind)) {
        int64_t v = 0;
        return !ReadInteger(text, v) || InRange(f.kind, v);
    }
    if (f.kind == kReal) {
        double v = 0;
        return !ReadReal(text, v) || std::fabs(v) <= kReal48Largest;
    }
    return true;
}

// Stores the field's text into the variable. A number the editor let through always fits.
template <class T>
void Store(T& number, const std::string& text) {
    int64_t v = 0;
    if (!ReadInteger(Trim(text), v)) v = 0;
    if (InRange(KindOf<T>(), v)) number = static_cast<T>(v);
}
void Store(char& c, const std::string& text) { c = text.empty() ? ' ' : text[0]; }
void Store(Real48& real, const std::string& text) {
    double v = 0;
    if (!ReadReal(Trim(text), v)) v = 0;
    if (std::fabs(v) <= kReal48Largest) real.Assign(v);
}
void Store(std::string& target, const std::string& text) {
    target = Trim(text).substr(0, kMaxFieldText);
}

void Draw(const Field& f) { WriteAt(f.x, f.y, f.width, f.cells, f.attr); }

// Applies a change of the cells; one that would put the field's number out of its
// variable's range is undone with a click.
template <class Edit>
void Change(Field& f, Edit edit) {
    const Field before = f;
    edit(f);
    if (!ValueFits(f)) {
        f = before;
        Click();
        return;
    }
    Draw(f);
}

void Type(Field& f, uint8_t c, bool upperOnly) {
    if (!Accepts(f.kind, c)) {
        Click();
        return;
    }
    Change(f, [&](Field& g) {
        if (g.firstKey) {  // a character as the very first key replaces the old value
            g.cells.assign(g.width, ' ');
            g.len = 1;
            g.pos = 1;
        }
        const char ch = static_cast<char>(upperOnly && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (!g.insertMode) {
            g.cells[g.pos - 1] = ch;
            if (g.pos < g.width) ++g.pos;
            if (g.pos == g.width) {
                g.len = g.width;
            } else if (g.pos > g.len) {
                g.len = static_cast<uint8_t>(g.pos - 1);
            }
            return;
        }
        if (g.len >= g.width) {  // the field is full
            Click();
            return;
        }
        // Typed past the end of the value: the blanks before the cursor join it, so the
        // character is inside the counted cells.
        if (g.pos > g.len + 1) g.len = static_cast<uint8_t>(g.pos - 1);
        g.cells.insert(g.cells.begin() + (g.pos - 1), ch);
        g.cells.resize(g.width);
        if (g.pos < g.width) ++g.pos;
        ++g.len;
    });
}

// Turns a mouse event into the key it stands for (0 when it only moved the cursor or was
// no click).
KeyCode MouseKey(Field& f) {
    const MouseEvent& e = TheInput().CurrentMouseEvent;
    if (!e.leftClick && !e.rightClick) return 0;
    if (e.row != f.y || e.column < f.x || e.column > f.x + f.width) return kKeyClickedOutside;
    if (e.column == f.x) return kKeyHome;
    if (e.column > f.x + f.len) return kKeyEnd;
    const int cell = e.column - f.x + 1;
    if (cell > f.width) return kKeyEnd;  // the column just past a full field
    f.pos = static_cast<uint8_t>(cell);
    return 0;
}

// Edits StartText in a field of Kind and gives back the text to store: the accepted text,
// or the start text after Esc.
std::string RunFieldEditor(const std::string& startText, DataType kind, uint8_t x, uint8_t y,
                           uint8_t width, bool upperOnly, const ByteSet& exitScans,
                           const ByteSet& exitChars, uint8_t attr, KeyCode& key, bool withMouse) {
    ShowCursor(false);
    const int columns = platform::BiosData().columns;
    int cells = width;
    if (cells > columns) cells = columns;
    if (cells > columns - x) cells = columns - x;
    if (cells < 1) cells = 1;  // a field always has its first cell
    if (cells > static_cast<int>(kMaxFieldText)) cells = kMaxFieldText;

    std::string text = startText;
    Field f{x, y, static_cast<uint8_t>(cells), kind, attr, std::string()};
    // A starting text longer than the field shows its first Width characters; only they
    // are kept when the edit is accepted.
    f.len = static_cast<uint8_t>(text.size() < f.width ? text.size() : f.width);
    f.cells = text.substr(0, f.len);
    f.cells.resize(f.width, ' ');
    Draw(f);

    bool done = false;
    while (!done) {
        PlaceCursor(static_cast<uint8_t>(f.x + f.pos - 1), f.y);
        KeyCode k = ReadInputKey(withMouse);
        if (withMouse && TheInput().MouseEventReady) k = MouseKey(f);
        const auto accept = [&] {
            text = f.cells.substr(0, f.len);
            done = true;
        };
        switch (k) {
            case kKeyLeft:
                if (f.pos > 1) {
                    --f.pos;
                } else {
                    Click();
                }
                break;
            case kKeyRight:
                if (f.pos < f.width) {
                    ++f.pos;
                    if (f.pos > f.len + 1 && f.insertMode) {
                        f.insertMode = false;
                        ShowCursor(false);
                    }
                } else {
                    Click();
                }
                break;
            case kKeyHome: f.pos = 1; break;
            case kKeyEnd: f.pos = f.len < f.width ? static_cast<uint8_t>(f.len + 1) : f.len; break;
            case kKeyInsert:
                f.insertMode = !f.insertMode;
                ShowCursor(f.insertMode);
                break;
            case kKeyDelete:
                Change(f, [](Field& g) {
                    g.cells.erase(g.pos - 1, 1);
                    g.cells.push_back(' ');
                    if (g.len > 1 && g.pos <= g.len) --g.len;
                });
                break;
            case kKeyBackspace:
                if (f.pos == 1) {
                    Click();
                    break;
                }
                Change(f, [](Field& g) {
                    g.cells.erase(g.pos - 2, 1);
                    g.cells.push_back(' ');
                    if (g.pos <= g.len + 1) --g.len;
                    --g.pos;
                });
                break;
            case 0: break;  // a mouse event, already handled
            case kKeyClickedOutside:
            case kKeyEnter:
            case kKeyCtrlEnter: accept(); break;
            case kKeyEsc: done = true; break;
            default:
                const bool extended = TheInput().ExtendedKey;
                if (!extended && exitChars.Has(static_cast<uint8_t>(k & 0xFF))) {
                    accept();
                } else if (extended && exitScans.Has(static_cast<uint8_t>(k >> 8))) {
                    accept();
                } else if ((k >> 8) == 0) {
                    Type(f, static_cast<uint8_t>(k), upperOnly);
                }
                break;  // any other key with a scan code is ignored
        }
        f.firstKey = false;
        if (done) key = k;
    }

    if (f.insertMode) ShowCursor(false);
    HideCursor();
    return text;
}

template <class T>
void EditVariable(T& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key,
                  bool withMouse) {
    Store(target, RunFieldEditor(StartText(target), KindOf<T>(), x, y, width, upperOnly,
                                 exitScans, exitChars, attr, key, withMouse));
}

}  // namespace

void EditField(uint8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(char& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(int8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(int16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(uint16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(int32_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(Real48& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void EditField(std::string& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, true);
}
void KeyEditField(uint8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(char& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(int8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(int16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(uint16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(int32_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(Real48& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
void KeyEditField(std::string& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    EditVariable(target, x, y, width, upperOnly, exitScans, exitChars, attr, key, false);
}
