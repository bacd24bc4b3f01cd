// The field editor: one variable of the caller (a number, a character or a string) edited in
// a one-line field, with insert and overwrite, type filters and the keys that end the edit.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common/messages.h"
#include "common/text.h"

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

// What a field editor is handed. Target points to the caller's variable, laid out by Kind
// the way Num2Str reads it: kByte and kChar one byte, kShortInt one signed byte, kInteger and
// kWord 16 bits, kLongInt 32 bits (all little-endian), kReal the 6-byte real, kString a
// std::string. Other kinds are not edited: every character is refused and nothing is
// written back.
//
// Key receives the key that ended the edit: Enter or Ctrl-Enter (accepted), Esc (cancelled:
// Target is rewritten from the text it started with), a key of ExitChars or ExitScans
// (accepted), or 1 (EditField only: accepted because the mouse was clicked outside the
// field; the click stays in CurrentMouseEvent). Numbers never leave their variable's range:
// a key that would make the field's number too big for Kind is refused with Click.
//
// EditField reads keys and mouse events (WaitForInput); KeyEditField reads keys only.
void EditField(void* target, uint8_t x, uint8_t y, uint8_t width, DataType kind, bool upperOnly,
               const ByteSet& exitScans, const ByteSet& exitChars, uint8_t attr, KeyCode& key);
void KeyEditField(void* target, uint8_t x, uint8_t y, uint8_t width, DataType kind,
                  bool upperOnly, const ByteSet& exitScans, const ByteSet& exitChars,
                  uint8_t attr, KeyCode& key);

// The key code EditField gives for a click outside the field.
constexpr KeyCode kKeyClickedOutside = 1;
