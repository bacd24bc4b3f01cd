// The words of the board description.
#include "board/board_words.h"

#include <cctype>
#include <utility>

#include "board/board_text.h"
#include "data/names.h"
#include "platform/cp437.h"

namespace board {

namespace {

// Why the swapper would refuse a stored name that UsableName does not take.
std::string WhyRefused(const std::string& name) {
    // The wildcard is tested first, so "-*" is reported for its wildcard and not for its dash.
    // name[0] relies on a name that is not empty, which NameWord makes sure of before it calls.
    if (name.find_first_of("*?") != std::string::npos) return "holds a wildcard (* or ?)";
    if (name[0] == '-') return "begins with \"-\"";
    return "is not a plain file name";
}

}  // namespace

// Since this does not return, Choice can end in a call to it with no return value behind.
[[noreturn]] void Fail(std::string text) {
    throw LineFault{std::move(text)};
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<Word> SplitWords(const std::string& line) {
    // The whole line is checked before it is split, so a control character behind the # is refused
    // too. Bytes from 0x80 up pass, as they belong to UTF-8 characters.
    for (char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) Fail("the line holds a control character");
    }
    std::vector<Word> words;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // A # starts a comment only where a word could start: a#b is one word.
        if (i == line.size() || line[i] == '#') return words;
        Word word;
        word.begin = i;
        if (line[i] == '"') {
            word.quoted = true;
            // The first ++i steps over the opening quote. "a""b" with its quotes fills places 0 to
            // 5: the pair at 2 and 3 gives one quote, the one at 5 closes, and the word is a"b
            // with begin 0 and end 6.
            for (++i;; ++i) {
                if (i == line.size()) Fail("a quote is not closed");
                if (line[i] != '"') {
                    word.text += line[i];
                } else if (i + 1 < line.size() && line[i + 1] == '"') {
                    word.text += '"';
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            // Both "a"b and "a"# are refused here, because only a blank or the end of the line may
            // follow the closing quote.
            if (i < line.size() && !IsBlank(line[i])) Fail("a closing quote must end its word");
        } else {
            while (i < line.size() && !IsBlank(line[i])) word.text += line[i++];
        }
        word.end = i;
        words.push_back(std::move(word));
    }
}

std::string ToCp437(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t n = 1;
        char32_t cp = lead;
        // Leads of 0xF8 and above fall through to the three-byte branch and are refused by the
        // test below the branches. The bytes 0x80 to 0xC1 cannot start a character and fail in the
        // last branch.
        if (lead >= 0xF0 && lead < 0xF8) {
            n = 4;
            cp = lead & 0x07;
        } else if (lead >= 0xE0) {
            n = 3;
            cp = lead & 0x0F;
        } else if (lead >= 0xC2) {
            n = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0x80) {
            Fail("the line is not UTF-8 text");
        }
        // The length is tested before the loop reads on, so a character cut off by the end of the
        // text is refused and not read past.
        if (lead >= 0xF8 || i + n > utf8.size()) Fail("the line is not UTF-8 text");
        for (size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) Fail("the line is not UTF-8 text");
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 x 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        uint8_t ch = 0;
        if (!platform::UnicodeToCp437(cp, ch))
            Fail("the character " + utf8.substr(i, n) + " has no code page 437 form");
        out += static_cast<char>(ch);
        i += n;
    }
    return out;
}

std::string ToUtf8(const std::string& cp437) {
    std::string out;
    for (char c : cp437) out += platform::Cp437ToUtf8(static_cast<uint8_t>(c));
    return out;
}

std::string Shown(const std::string& cp437) {
    return "\"" + ToUtf8(cp437) + "\"";
}

std::string NameWord(const Word& word, bool withoutDots, uint8_t capacity,
                     const std::string& what) {
    // Only the bare dash means no name; a quoted "-" goes on as a name and must pass UsableName.
    if (!word.quoted && word.text == "-") return "";
    const std::string typed = ToCp437(word.text);
    const std::string stored = StoredName(typed, withoutDots);
    // The stored form is measured, in code page 437 bytes, so a character that takes several bytes
    // in UTF-8 counts once.
    if (stored.size() > capacity) {
        std::string why = what + " " + Shown(stored) + " is longer than the " +
                          std::to_string(capacity) + " characters of its field";
        if (withoutDots && typed.find('.') != std::string::npos)
            why += " (it is stored without its dots: give the name without an extension)";
        Fail(why);
    }
    // A name whose stored form is empty skips this test and is returned like the bare dash.
    if (!stored.empty() && !UsableName(stored))
        Fail(what + " " + Shown(stored) + " " + WhyRefused(stored) + ": the swapper refuses it");
    return stored;
}

int Number(const std::string& word) {
    // The limit of three digits keeps std::stoi from overflowing. "007" gives 7, while "-5" gives
    // -1 because the sign is not a digit.
    if (word.empty() || word.size() > 3) return -1;
    for (char c : word)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(word);
}

bool Choice(const Word& word, const char* yes, const char* no, const std::string& what) {
    // Only the word is lowered, so the callers must give both choices in lower case.
    const std::string w = Lower(word.text);
    if (w == yes) return true;
    if (w == no) return false;
    Fail(what + " is " + yes + " or " + no + ", not \"" + word.text + "\"");
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Quoted(const std::string& cp437, bool dashIsEmpty) {
    const std::string text = ToUtf8(cp437);
    // These cases mirror SplitWords and NameWord: an empty word would vanish, a leading # would
    // start a comment, and a bare dash would read as the empty name. A # further in needs no
    // quotes.
    bool plain = !text.empty() && text[0] != '#' && !(dashIsEmpty && text == "-");
    for (char c : text) plain = plain && !IsBlank(c) && c != '"';
    return plain ? text : Quote(text);
}

std::string NameOut(const std::string& cp437) {
    if (cp437.empty()) return "-";
    // The name is lowered for the test alone, so LAST=5 is quoted too and keeps its case.
    if (Lower(cp437).starts_with("last=")) return Quote(ToUtf8(cp437));
    return Quoted(cp437, true);
}

void PutSwitch(uint8_t& byte, bool on) {
    // With On false a byte of 7 stays 7, since it already reads as off; with On true it becomes 1.
    if ((byte == 1) != on) byte = on ? 1 : 0;
}

}  // namespace board
