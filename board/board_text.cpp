// The board description: reading it into stored forms, putting it into the records, and
// writing it from them.
#include "board/board_text.h"

#include <cctype>
#include <map>
#include <sstream>
#include <utility>

#include "board/board_words.h"
#include "codec/text.h"
#include "data/names.h"
#include "platform/cp437.h"

namespace board {

namespace {

// Turns the lines of a board description into optional values, puts those values into the config
// and swap list records, and writes such lines back from the records. ReadDescription hands the
// lines one by one to a Reader, which fills a Description and throws on a bad line, so one fault
// does not stop the rest. ApplyDescription then changes the records by what the description sets,
// and needs them loaded beforehand. WriteDescription goes the other way; its quoting, "-" and
// switch bytes must stay in step with what the Reader accepts.
constexpr uint8_t kPathCapacity = ShortString<50>::kCapacity;
constexpr uint8_t kNameCapacity = ShortString<30>::kCapacity;
constexpr uint8_t kArchiveCapacity = ShortString<12>::kCapacity;
constexpr uint8_t kTypeCapacity = ShortString<3>::kCapacity;
constexpr uint8_t kTargetCapacity = ShortString<8>::kCapacity;
constexpr uint8_t kScreenCapacity = ShortString<12>::kCapacity;
// Serves the unknown key message alone; a key added to Reader::Line has to be added here by hand.
constexpr const char* kKeys =
    "sysop, board, source, target, archive, types, graphics, package, slot, holidays, holiday, "
    "record, record-tail";

// A file type after its key= in a types line: "-" when empty, else as it is (a key's value
// is never a quoted word).
std::string TypeOut(const std::string& cp437) {
    return cp437.empty() ? "-" : ToUtf8(cp437);
}

// The length is checked on the stored form, after the closing backslash is added: 50 typed
// characters without one become 51 and are refused.
std::string PathWord(const Word& word, const std::string& what) {
    const std::string stored = StoredPath(ToCp437(word.text));
    if (stored.size() > kPathCapacity)
        Fail(what + " " + Shown(stored) + " is longer than the " + std::to_string(kPathCapacity) +
             " characters of its field");
    return stored;
}

// The statements of one description, with the lines that set each key already.
class Reader {
  public:
    Reader(Description& text, uint16_t year) : text_(text), year_(year) {}

    // Takes one statement. The slot, holiday and record keys return early and may repeat; the keys
    // handled below them may be set once per description.
    void Line(const std::string& line, int number) {
        const std::vector<Word> words = SplitWords(line);
        // A line without words is no statement and no fault.
        if (words.empty()) return;
        const std::string key = Lower(words[0].text);
        const std::vector<Word> args(words.begin() + 1, words.end());
        if (key == "slot") return ReadSlot(args, number);
        if (key == "holidays") return ReadHolidaysLine(args, number, text_);
        if (key == "holiday") return ReadHolidayLine(args, number, year_, text_);
        if (key == "record") return ReadRecordLine(args, text_);
        if (key == "record-tail") return ReadRecordTailLine(args, text_);
        if (key != "sysop" && key != "board" && key != "source" && key != "target" &&
            key != "archive" && key != "types" && key != "graphics" && key != "package")
            Fail("unknown key \"" + words[0].text + "\" (the keys: " + kKeys + ")");
        // Looks for an earlier line that set this key, so that the second one is refused instead
        // of silently winning.
        if (const auto seen = lines_.find(key); seen != lines_.end())
            Fail(key + " is given twice (first on line " + std::to_string(seen->second) + ")");
        if (key == "sysop" || key == "board") {
            (key == "sysop" ? text_.sysop : text_.bbs) = ReadName(line, args, key);
        } else if (key == "package") {
            ReadPackage(args);
        } else if (key == "types") {
            ReadTypes(args);
        } else {
            Count(args, 1, key + " takes one value");
            if (key == "source") text_.source = PathWord(args[0], "source path");
            if (key == "target") text_.target = PathWord(args[0], "target path");
            if (key == "graphics") text_.graphics = Choice(args[0], "yes", "no", "graphics");
            if (key == "archive") {
                text_.archive = NameWord(args[0], false, kArchiveCapacity, "archive");
                text_.archiveLine = number;
            }
        }
        lines_[key] = number;
    }

  private:
    // Fail leaves by an exception, so callers may index args up to n right after this check.
    static void Count(const std::vector<Word>& args, size_t n, const std::string& why) {
        if (args.size() != n) Fail(why);
    }

    // The rest of the line after the key, or its one quoted word.
    static std::string ReadName(const std::string& line, const std::vector<Word>& args,
                                const std::string& key) {
        if (args.empty()) Fail(key + " needs a name (\"\" for an empty one)");
        std::string name;
        if (args[0].quoted) {
            Count(args, 1, key + ": a quoted name must be the whole name");
            name = ToCp437(args[0].text);
        } else {
            // Cut from the raw line, not joined from the words, so runs of blanks inside the name
            // survive: two blanks between first and last name stay two.
            name = ToCp437(line.substr(args[0].begin, args.back().end - args[0].begin));
        }
        // Measured after the conversion to code page 437, so a character that takes two bytes in
        // UTF-8 counts as one.
        if (name.size() > kNameCapacity)
            Fail(key + " name " + Shown(name) + " is longer than the " +
                 std::to_string(kNameCapacity) + " characters of its field");
        return name;
    }

    // "types ascii=ASC ansi=ANS graphic=RIP" (in any order, each at most once; a type left out
    // keeps its field), or the older "types ANSI ASCII GRAPHIC", the three in that order.
    void ReadTypes(const std::vector<Word>& args) {
        const std::string form =
            "types takes ascii=TYPE ansi=TYPE graphic=TYPE, or the three types in the order "
            "ANSI ASCII GRAPHIC";
        // Ties each key to the Description member it fills, so one loop can set whichever type a
        // word names.
        struct Keyed {
            const char* key;
            std::optional<std::string> Description::*field;
            const char* what;
        };
        static const Keyed kKeyed[] = {
            {"ascii", &Description::asciiType, "ASCII file type"},
            {"ansi", &Description::ansiType, "ANSI file type"},
            {"graphic", &Description::graphicType, "graphic file type"},
        };
        // Gives the table entry for an unquoted key=value word, or null for a quoted word, a word
        // without "=" and an unknown key.
        auto keyOf = [&](const Word& word) -> const Keyed* {
            const size_t equals = word.text.find('=');
            if (word.quoted || equals == std::string::npos) return nullptr;
            for (const Keyed& k : kKeyed)
                if (Lower(word.text.substr(0, equals)) == k.key) return &k;
            return nullptr;
        };
        if (args.empty()) Fail(form);
        // The first word decides the form for the whole line. In the positional form, a keyed word
        // further on is refused, so "types ANS ascii=ASC RIP" is a fault and not three odd type
        // names.
        if (keyOf(args[0]) == nullptr) {
            for (const Word& word : args)
                if (keyOf(word) != nullptr) Fail(form + ", not both");
            Count(args, 3, form);
            text_.ansiType = NameWord(args[0], true, kTypeCapacity, "ANSI file type");
            text_.asciiType = NameWord(args[1], true, kTypeCapacity, "ASCII file type");
            text_.graphicType = NameWord(args[2], true, kTypeCapacity, "graphic file type");
            return;
        }
        // Catches a key repeated within this line; a second types line is caught in Line.
        std::map<std::string, bool> given;
        for (const Word& word : args) {
            const Keyed* k = keyOf(word);
            if (k == nullptr) Fail(form + ", not both: \"" + word.text + "\"");
            if (given[k->key]) Fail(std::string("types: ") + k->key + "= is given twice");
            given[k->key] = true;
            // The value goes through NameWord as an unquoted word of its own, so that the "-"
            // TypeOut writes for an empty type can be read back.
            Word value;
            value.text = word.text.substr(word.text.find('=') + 1);
            text_.*(k->field) = NameWord(value, true, kTypeCapacity, k->what);
        }
    }

    void ReadPackage(const std::vector<Word>& args) {
        if (args.empty()) Fail("package needs a board package");
        std::string name;
        // A package name may be several words without quotes; they are joined with single blanks,
        // so "package ANSI Normal" asks for "ANSI Normal".
        for (const Word& w : args) name += (name.empty() ? "" : " ") + w.text;
        const uint8_t number = PackageNumber(name);
        if (number == 0) {
            std::string known;
            for (uint8_t n = 1; n <= kMaxClearScreenType; ++n)
                known += (n == 1 ? "" : ", ") + PackageNameText(n);
            Fail("\"" + name + "\" is not a board package (1 to " +
                 std::to_string(kMaxClearScreenType) + ", or one of " + known + ")");
        }
        text_.package = number;
    }

    // Builds the slot apart and appends it last, so a line with a fault adds no slot. The position
    // in text_.slots is the target number, so the slots after a refused line move up by one.
    void ReadSlot(const std::vector<Word>& args, int number) {
        // Four words are enough: a slot may have no screens.
        if (args.size() < 4)
            Fail("slot needs a name, on|off, holiday|- and random|sequential, then its screens");
        if (text_.slots.size() == kSwapTargetCount)
            Fail("more than " + std::to_string(kSwapTargetCount) + " slots");
        Slot slot;
        slot.line = number;
        slot.name = NameWord(args[0], true, kTargetCapacity, "target name");
        // Two targets of one display file would overwrite each other's screens.
        if (!slot.name.empty()) {
            if (const auto first = slotLines_.find(slot.name); first != slotLines_.end())
                Fail("target name " + Shown(slot.name) + " is given twice (first on line " +
                     std::to_string(first->second) + ")");
        }
        slot.on = Choice(args[1], "on", "off", "the switch");
        slot.holiday = Choice(args[2], "holiday", "-", "the holiday flag");
        // Choice is true for its first word, "random", hence the negation.
        slot.sequential = !Choice(args[3], "random", "sequential", "the sequence");
        for (size_t i = 4; i < args.size(); ++i) {
            const Word& word = args[i];
            // last= may stand anywhere among the screens and takes up no entry. A quoted
            // "last=..." is read as a screen name.
            if (!word.quoted && Lower(word.text).starts_with("last=")) {
                if (slot.last) Fail("last= is given twice");
                // Skips the five characters of "last=": "last=7" gives 7. A negative result stands
                // for text that is no number and is refused by the range check.
                const int last = Number(word.text.substr(5));
                if (last < 0 || last > kSwapScreenCount)
                    Fail("\"" + word.text + "\": last= takes an entry number 0 to 100");
                slot.last = static_cast<uint8_t>(last);
                continue;
            }
            if (slot.screens.size() == kSwapScreenCount)
                Fail("more than " + std::to_string(kSwapScreenCount) + " swap screens");
            slot.screens.push_back(NameWord(word, false, kScreenCapacity, "swap screen"));
        }
        // Free slots have no name and are not recorded, so there may be several of them.
        if (!slot.name.empty()) slotLines_.emplace(slot.name, number);
        text_.slots.push_back(std::move(slot));
    }

    // Filled in place, so the Description must outlive the Reader.
    Description& text_;
    uint16_t year_;  // the year a holiday's day is checked in
    // The line that set each single-use key, for the "given twice" message.
    std::map<std::string, int> lines_;
    std::map<std::string, int> slotLines_;  // the line of each target name
};

// The rest-of-line names: quoted only when the line would not give them back.
std::string RestOut(const std::string& cp437) {
    const std::string text = ToUtf8(cp437);
    // Outer blanks, a quote anywhere or a leading "#" would not survive reading the bare line. The
    // first test also guards the access to the front and back characters.
    bool plain = !text.empty() && !IsBlank(text.front()) && !IsBlank(text.back()) &&
                 text[0] != '"' && text[0] != '#' && text.find('"') == std::string::npos;
    // A "#" begins a comment only at the start of a word: "Board #1" has a blank before it and
    // gets quoted, "C#1" stays plain.
    for (size_t i = 1; plain && i < text.size(); ++i)
        plain = !(text[i] == '#' && IsBlank(text[i - 1]));
    return plain ? text : Quote(text);
}

template <uint8_t N>
void Put(ShortString<N>& field, const std::optional<std::string>& value) {
    // An unset value leaves the field alone, and an equal text skips Assign, so the field stays
    // byte for byte as loaded.
    if (value && field.Text() != *value) field.Assign(*value);
}

// A target is blank when its line would be "slot - off - random": nothing to write for it.
bool Blank(const SwapTarget& t) {
    // The switches are compared with 1, as in WriteDescription, so a byte of 2 counts as off here
    // too. SequenceType differs: there 0 alone means random.
    bool blank = t.TargetFileName.Empty() && t.OnOffSwitch != 1 && t.FlaggedForHoliday != 1 &&
                 t.SequenceType == 0 && t.LastCopied == 0;
    for (const auto& screen : t.SwapScreens) blank = blank && screen.Empty();
    return blank;
}

}  // namespace

// Blanks around the path go first, so " c:\bbs " becomes "C:\BBS\"; an empty path becomes a single
// backslash. A path already in stored form comes out unchanged.
std::string StoredPath(const std::string& typed) {
    std::string path = UpperCase(Trim(typed));
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

// "my.scr" becomes "MYSCR" with withoutDots and "MY.SCR" without it.
std::string StoredName(const std::string& typed, bool withoutDots) {
    return UpperCase(StripChars(typed, withoutDots ? " \\/." : " \\/"));
}

uint8_t PackageNumber(const std::string& word) {
    const int number = Number(word);
    // Anything that reads as a number is settled here: 0 or a number above the last package gives
    // 0 and is never tried as a name.
    if (number >= 0) return number >= 1 && number <= kMaxClearScreenType ? number : 0;
    const std::string asked = Lower(Trim(word));
    for (uint8_t n = 1; n <= kMaxClearScreenType; ++n) {
        // PackageShortName is in small letters already; the full name has to be lowered to match.
        // The lowest number wins if two packages match.
        if (asked == Lower(PackageNameText(n)) || asked == PackageShortName(n)) return n;
    }
    return 0;
}

std::string PackageNameText(uint8_t number) {
    return ToUtf8(PackageName(number));
}

std::string PackageShortName(uint8_t number) {
    const std::string name = Lower(PackageName(number));
    std::string shortName;
    for (char c : name.substr(0, name.find(' ')))
        if (std::isalnum(static_cast<unsigned char>(c))) shortName += c;
    return shortName;
}

Description ReadDescription(std::istream& in, uint16_t year, std::vector<Problem>& problems) {
    Description text;
    Reader reader(text, year);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // getline leaves the carriage return of a CR LF line end, which would otherwise become
        // part of the last word or name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            // A throw ends this line only, so one pass collects the faults of the whole text. A
            // types line that fails part way may have set its earlier types already, so a result
            // with problems can hold part of a bad line.
            reader.Line(line, number);
        } catch (const LineFault& fault) {
            problems.push_back(Problem{number, fault.text});
        }
    }
    return text;
}

void ApplyDescription(const Description& text, ConfigRecord& config, SwapList& list,
                      std::vector<Problem>& problems) {
    Put(config.SysopName, text.sysop);
    Put(config.BBSName, text.bbs);
    Put(config.SourcePath, text.source);
    Put(config.TargetPath, text.target);
    Put(config.ArchiveFile, text.archive);
    Put(config.AnsiFileType, text.ansiType);
    Put(config.AsciiFileType, text.asciiType);
    Put(config.GraphicFileType, text.graphicType);
    // Compares meanings, not bytes: with "graphics no" a stored 2 already means no and stays 2.
    if (text.graphics && (config.GraphicSupport == 1) != *text.graphics)
        config.GraphicSupport = *text.graphics ? 1 : 0;
    if (text.package) config.ClearScreenType = *text.package;

    if (!text.slots.empty()) {
        // Stands in for the targets behind the last slot line. Its last is set to 0, so LastCopied
        // is cleared there, while a slot line without last= keeps the byte target n holds.
        Slot freeSlot;
        freeSlot.last = 0;
        for (size_t n = 0; n < kSwapTargetCount; ++n) {
            const Slot& slot = n < text.slots.size() ? text.slots[n] : freeSlot;
            SwapTarget& target = list[n];
            Put(target.TargetFileName, std::optional<std::string>(slot.name));
            PutSwitch(target.OnOffSwitch, slot.on);
            PutSwitch(target.FlaggedForHoliday, slot.holiday);
            // Any nonzero byte means sequential, so a 2 stays when the slot is sequential.
            if ((target.SequenceType != 0) != slot.sequential)
                target.SequenceType = slot.sequential ? 1 : 0;
            if (slot.last) target.LastCopied = *slot.last;
            // Goes through all entries: those behind the slot's last screen are emptied, so none
            // of the old list remains.
            for (size_t k = 0; k < kSwapScreenCount; ++k)
                Put(target.SwapScreens[k],
                    std::optional<std::string>(k < slot.screens.size() ? slot.screens[k] : ""));
        }
    }

    // The swapper never copies the archive itself over a display file. A board the text
    // changes neither in its archive nor in its swap list is taken as it is.
    if (!text.archive && text.slots.empty()) return;
    // Read from the record after the Puts above, so it is the archive the board will have, whether
    // the text or the file gave it. An empty name means there is no archive to clash with.
    const std::string archive = config.ArchiveFile.Text();
    if (archive.empty()) return;
    for (size_t n = 0; n < kSwapTargetCount; ++n) {
        for (const auto& screen : list[n].SwapScreens) {
            if (!IsArchiveName(screen.Text(), archive)) continue;
            // With slot lines, the fault belongs to the slot's own line. Without them, the return
            // above guarantees an archive line, so archiveLine is set. The records are changed by
            // now; a problem added here undoes nothing.
            const int line = n < text.slots.size() ? text.slots[n].line : text.archiveLine;
            problems.push_back(Problem{line, "swap screen " + Shown(screen.Text()) +
                                                 " of target #" + std::to_string(n + 1) +
                                                 " is named like the archive: the swapper " +
                                                 "refuses it"});
            // One problem per target is enough, even when several of its screens match.
            break;
        }
    }
}

std::string WriteDescription(const ConfigRecord& config, const SwapList& list) {
    std::ostringstream out;
    out << "# A Jubilo board: JUBILO.INI, JUBILO.SWP and JUBILO.DAT as text (board --export).\n"
        << "# \"board FILE\" in the board's folder puts it back; \"board --help\" tells every "
           "line.\n";
    out << "sysop " << RestOut(config.SysopName.Text()) << '\n';
    out << "board " << RestOut(config.BBSName.Text()) << '\n';
    out << "source " << Quoted(config.SourcePath.Text(), false) << '\n';
    out << "target " << Quoted(config.TargetPath.Text(), false) << '\n';
    out << "archive " << NameOut(config.ArchiveFile.Text()) << '\n';
    out << "types ascii=" << TypeOut(config.AsciiFileType.Text())
        << " ansi=" << TypeOut(config.AnsiFileType.Text())
        << " graphic=" << TypeOut(config.GraphicFileType.Text()) << '\n';
    out << "graphics " << (config.GraphicSupport == 1 ? "yes" : "no") << '\n';
    const uint8_t package = config.ClearScreenType;
    // A number outside the table is written as a comment, so an import leaves package unset and
    // the byte stays.
    if (package >= 1 && package <= kMaxClearScreenType) {
        out << "package " << Quoted(PackageName(package), false) << '\n';
    } else {
        // Braced to int because a uint8_t would be streamed as a character; the same goes for
        // LastCopied below.
        out << "# package: " << int{package}
            << " is none of the packages (the swapper writes @CLS@); an import keeps it\n";
    }
    // Only trailing blank targets are dropped. With targets 1 and 3 in use, count is 3 and target
    // 2 is written as a blank slot line, since a slot's place in the text is its number.
    size_t count = kSwapTargetCount;
    while (count > 0 && Blank(list[count - 1])) --count;
    for (size_t n = 0; n < count; ++n) {
        const SwapTarget& t = list[n];
        out << "slot " << NameOut(t.TargetFileName.Text()) << ' '
            << (t.OnOffSwitch == 1 ? "on" : "off") << ' '
            << (t.FlaggedForHoliday == 1 ? "holiday" : "-") << ' '
            << (t.SequenceType == 0 ? "random" : "sequential");
        if (t.LastCopied != 0) out << " last=" << int{t.LastCopied};
        // Empty entries at the end are left out, but those between screens are written to keep the
        // later ones at their entry numbers, which LastCopied refers to.
        size_t screens = kSwapScreenCount;
        while (screens > 0 && t.SwapScreens[screens - 1].Empty()) --screens;
        for (size_t k = 0; k < screens; ++k) out << ' ' << NameOut(t.SwapScreens[k].Text());
        out << '\n';
    }
    return out.str();
}

}  // namespace board
