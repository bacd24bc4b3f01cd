// The field editor: one variable of the caller (a number, a character or a string) edited in
// a one-line field, with insert and overwrite, type filters and the keys that end the edit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "codec/records.h"
#include "tui/messages.h"

// A set of 0..255 (scan codes or characters): bit n of byte n div 8 is member n.
struct ByteSet {
    uint8_t bits[32] = {};

    ByteSet() = default;
    ByteSet(std::initializer_list<uint8_t> members) {
        for (uint8_t n : members) Add(n);
    }
    void Add(uint8_t n) { bits[n / 8] = static_cast<uint8_t>(bits[n / 8] | (1u << (n % 8))); }
    bool Has(uint8_t n) const { return (bits[n / 8] >> (n % 8)) & 1u; }
};
static_assert(sizeof(ByteSet) == 32);

// The field editors edit one variable of the caller in a one-line field of Width cells at
// (X, Y); the type of Target chooses how the value is shown, which characters may be typed
// and how the text is stored back:
//   uint8_t  Byte, 0..255               int16_t   Integer, -32768..32767
//   char     Char, one character        uint16_t  Word, 0..65535
//   int8_t   ShortInt, -128..127        int32_t   LongInt
//   Real48   Real, shown with two decimals
//   std::string, ShortString<N>  String: stored trimmed, at most 80 characters (and N)
// A variable of any other type does not compile: no conversion binds to these references.
//
// Key receives the key that ended the edit: Enter or Ctrl-Enter (accepted), Esc (cancelled:
// Target is rewritten from the text it started with), a key of ExitChars or ExitScans
// (accepted), or 1 (EditField only: accepted because the mouse was clicked outside the
// field; the click stays in CurrentMouseEvent). Numbers never leave their variable's range:
// a key that would make the field's number too big for its type is refused with Click.
//
// EditField reads keys and mouse events (WaitForInput); KeyEditField reads keys only.
void EditField(uint8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(char& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(int8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(int16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(uint16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(int32_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(Real48& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void EditField(std::string& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);

void KeyEditField(uint8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(char& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(int8_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(int16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(uint16_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(int32_t& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(Real48& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(std::string& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);

// A String field over a short string of a record: edited as a std::string and stored back
// cut to the capacity (the bytes behind the new length keep what the record held).
template <uint8_t N>
void EditField(ShortString<N>& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    std::string text = target.Text();
    EditField(text, x, y, width, upperOnly, exitScans, exitChars, attr, key);
    target.Assign(text);
}
template <uint8_t N>
void KeyEditField(ShortString<N>& target, uint8_t x, uint8_t y, uint8_t width, bool upperOnly,
                  const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key) {
    std::string text = target.Text();
    KeyEditField(text, x, y, width, upperOnly, exitScans, exitChars, attr, key);
    target.Assign(text);
}

// The key code EditField gives for a click outside the field.
constexpr KeyCode kKeyClickedOutside = 1;
