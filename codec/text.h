// Text helpers: trimming, padding and centring to fixed widths, upper case, repeating and
// stripping characters, numbers to text by data-type code, the file-existence test and the
// file-error texts.
// Texts are strings of code page 437 bytes, at most 255 characters.
#pragma once

#include <cstdint>
#include <string>

// The data-type codes of Num2Str and the field editors.
enum DataType : uint8_t {
    kBoolean = 0,
    kByte = 1,
    kChar = 2,
    kShortInt = 3,
    kInteger = 4,
    kWord = 5,
    kLongInt = 6,
    kReal = 7,
    kString = 8,
    kMoney = 9,
};

constexpr size_t kMaxText = 255;

std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
std::string Trim(const std::string& s);
std::string UpperCase(const std::string& s);
std::string PadRight(const std::string& s, uint8_t width, char ch = ' ');
std::string PadLeft(const std::string& s, uint8_t width, char ch = ' ');
std::string Center(const std::string& s, uint8_t width, char ch = ' ');
std::string RepeatChar(char ch, uint8_t n);
std::string StripChars(const std::string& s, const std::string& chars);
// The text of the value at Value read as Kind (empty for an integer zero), at most 20 characters.
std::string Num2Str(const void* value, DataType kind);
// True unless asking for the file's attributes fails with error 2 or 3.
bool FileExists(const std::string& dosName);

// The file-error text of a DOS error number (at most 40 characters).
std::string IoErrorText(int code);
