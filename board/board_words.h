// The words of the board description: a line split into words, the code page 437 forms of
// what they say, the readers of names and numbers, and the words a written description is
// made of. The readers throw a LineFault for the line being read; the description's readers
// catch it per line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board_text.h"

namespace board {

// The fault of the line being read: thrown by the readers of its words, caught per line.
struct LineFault {
    std::string text;
};
[[noreturn]] void Fail(std::string text);

bool IsBlank(char c);
std::string Lower(std::string s);

// One word of a line, as written (UTF-8) but without its quotes.
struct Word {
    std::string text;
    bool quoted = false;
    size_t begin = 0;  // its place in the line, quotes included
    size_t end = 0;
};

// The words of Line up to its comment. A quote opens a quoted word only at the start of a
// word; inside one, "" stands for a quote.
std::vector<Word> SplitWords(const std::string& line);

// UTF-8 text as code page 437 bytes (the data files' characters), and back.
std::string ToCp437(const std::string& utf8);
std::string ToUtf8(const std::string& cp437);

// Name in a message: quoted, in UTF-8.
std::string Shown(const std::string& cp437);

// A name word in its stored form: bare "-" is the empty name; otherwise the name as the
// editors strip it, refused when it is longer than its field or the swapper would refuse it.
std::string NameWord(const Word& word, bool withoutDots, uint8_t capacity, const std::string& what);

// A whole number of at most three digits, or -1.
int Number(const std::string& word);

// Which of two words Word is (any case): true for Yes, false for No.
bool Choice(const Word& word, const char* yes, const char* no, const std::string& what);

// UTF-8 Text as a quoted word.
std::string Quote(const std::string& text);
// A word of a written description: quoted when it would not read back as itself.
std::string Quoted(const std::string& cp437, bool dashIsEmpty);
// A name written as a word: "-" when empty, quoted when it would read as a last= word.
std::string NameOut(const std::string& cp437);

// A 1-byte switch that the programs read as on only when it is 1: set to 1 or 0 unless it
// means what On says already.
void PutSwitch(uint8_t& byte, bool on);

// The readers of the holiday lines (board_holidays.cpp): each puts what its line says into
// Text. Args are the words after the key. A holiday of one's own has its day checked in Year,
// as the holiday editor checks it.
void ReadHolidaysLine(const std::vector<Word>& args, int line, Description& text);
void ReadHolidayLine(const std::vector<Word>& args, int line, uint16_t year, Description& text);
void ReadRecordLine(const std::vector<Word>& args, Description& text);
void ReadRecordTailLine(const std::vector<Word>& args, Description& text);

}  // namespace board
