// Code page 437 and UTF-8: the literal table of the 256 characters as the screen shows them.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The UTF-8 form of a code page 437 character (control range as its glyphs; 0 as a blank).
std::string_view Cp437ToUtf8(uint8_t ch);
// The character as text in the environment's locale: UTF-8 in a UTF-8 locale, otherwise the
// locale's own character where its set has it, else a close ASCII stand-in (never a byte
// that would be UTF-8 to a terminal of another character set).
std::string_view Cp437ToLocale(uint8_t ch);
// The code page 437 character of a Unicode code point; false when the code page lacks it.
bool UnicodeToCp437(char32_t codePoint, uint8_t& ch);

}  // namespace platform
