// board: lays out a board's JUBILO.INI, JUBILO.SWP and JUBILO.DAT in the current folder from a
// text description, and writes the description of the board there, so that a board can be set
// up from a file and kept in version control. Its text format is in board_text.h and in --help.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "board/board_words.h"
#include "codec/text.h"
#include "data/config.h"
#include "data/holidays.h"
#include "data/lock_refusal.h"
#include "data/paths.h"
#include "data/reports.h"
#include "data/screens.h"
#include "data/swaplist.h"
#include "platform/child.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/dosfile.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/runtime.h"

namespace {

constexpr char kCommand[] = "jubilo-board";

constexpr char kUsage[] = R"(Usage: jubilo-board [--import | --check] DESCRIPTION
  or:  jubilo-board --export
  or:  jubilo-board --help | --version
)";

// The text opens with a line break, so that a blank line separates it from the usage lines when
// main joins the two for --help.
constexpr char kAbout[] = R"(
Lays out the board of the current folder (its JUBILO.INI, JUBILO.SWP and
JUBILO.DAT) from the text DESCRIPTION ("-": standard input), or writes the
text of that board to standard output.

Options:
  --import DESCRIPTION  puts the description into JUBILO.INI, JUBILO.SWP and
                        JUBILO.DAT (DESCRIPTION alone does the same),
                        creating them when they are missing, and prints one
                        line of what it created or changed ("JUBILO.INI: 2
                        fields, JUBILO.SWP: 3 targets, JUBILO.DAT: 47
                        switches, 1 holiday added"). Over an existing board,
                        what the text does not set is kept: a key left out
                        keeps its field, the reserved bytes are kept, and a
                        field keeps its bytes when the text gives it the
                        value it means already. A file the text does not
                        change is not written.
  --check DESCRIPTION   checks the description against the board, writes
                        nothing, and prints "no problems" or the problems.
                        Switched-on holidays whose screens the board does not
                        have are a warning on standard error (an import warns
                        too); "holidays with-screens" switches them off.
  --export              writes the description of the board to standard
                        output, the holiday database as record lines.
                        Imported over the same board it changes no byte;
                        imported in an empty folder, it gives the same three
                        files (the package aside, when it is none of the 11).
  --help                this text
  --version             the version line

Every bad line is reported as FILE:LINE: what is wrong; then nothing is
written. Two slots of one display file are refused on the second.

The description has one statement per line. Blanks separate words; a word
is quoted to hold blanks or to begin with a quote or "#" ("a b"; inside
quotes "" is one quote). "#" at the start of a word begins a comment. A
bare - stands for an empty name. The text is UTF-8; the data files hold
code page 437, so each character needs a code page 437 form. Keys are
matched in any case; each is given at most once, but for slot.

  sysop NAME      the sysop's name (SysopName): the rest of the line, or
                  one quoted word ("" for none); at most 30 characters
  board NAME      the board's name (BBSName), the same way
  source PATH     the folder of the screens or of their archive (SourcePath)
  target PATH     the folder of the board's display files (TargetPath)
                  Paths are DOS paths, stored as the configuration editor
                  stores them: trimmed, upper case, with a closing \
                  (c:\wc30\disp is C:\WC30\DISP\); at most 50 characters.
  archive NAME    the screen archive in the source folder (ArchiveFile),
                  at most 12 characters; - for loose screen files
  types ascii=TYPE ansi=TYPE graphic=TYPE
                  the file types (extensions) of the plain-text, ANSI and
                  graphic screens, at most 3 characters each (- for none);
                  a type left out keeps its field. The older form, three
                  types in the order ANSI ASCII GRAPHIC (types SCR BBS
                  RIP), is read too.
  graphics yes|no
                  whether graphic screens are handled (GraphicSupport)
  package PACKAGE
                  the board package, whose clear-screen code starts each
                  copied screen (ClearScreenType): its number or its name,
                  in any case:
                     1 Disabled       (disabled)    no code
                     2 Wildcat! 3.x   (wildcat)     @CLS@
                     3 Renegade       (renegade)    %CL
                     4 ANSI Normal    (ansi)        ESC[2J
                     5 PCBoard        (pcboard)     @cls@
                     6 RBBS           (rbbs)        {CS
                     7 Synchronet     (synchronet)  Ctrl-A L
                     8 Mystic         (mystic)      |CL
                     9 WWIV           (wwiv)        form feed
                    10 ENiGMA½        (enigma)      none: the board
                                                    clears, the file
                                                    only resets colours
                    11 Avatar         (avatar)      form feed
  slot NAME on|off holiday|- random|sequential [last=N] [SCREEN...]
                  the next target of the swap list (the first slot line is
                  target #1; at most 20):
                    NAME    the display file's base name, at most 8
                            characters, no extension (- for a free slot)
                    on|off  whether it is swapped at all
                    holiday|-  whether it takes the holiday screen on a
                            holiday
                    random|sequential  how its swap screens are chosen on
                            other days
                    last=N  LastCopied, the entry copied last (0 to 100,
                            0: none); without it, the file's value stays
                    SCREEN  its swap screens, at most 100 names of at most
                            12 characters (- for an empty entry)
                  The slot lines set the whole swap list: the targets after
                  the last one are free. Without slot lines the swap list
                  stays as it is.

Holidays (JUBILO.DAT), in the order of the text:

  holidays on|off every holiday's switch, internal ones too
  holidays with-screens
                  every holiday whose screen is in the board's archive or
                  source folder (in any case) switched on, every other off
  holidays from CODE
                  the holidays of a country, from the set shipped in
                  PREFIX/share/jubilo/holidays/CODE.txt (CODE its ISO 3166
                  two-letter code, in any case: US, CA, GB, IE, DE, AT, CH,
                  NL, BE, FR, IT, ES, PT, SE, NO, DK, FI, PL, CZ, GR, AU,
                  NZ, BR), switched off, each with a screen named like
                  EASTMON.SCR: added after the last holiday, but for those
                  that the database holds already by name and date (this
                  year's and next year's); none when they would make more
                  than 700
  holiday NAME on|off
                  the switch of the holiday NAME (matched in any case; every
                  holiday of that name). NAME is quoted when it holds blanks.
  holiday NAME on|off constant MM/DD [shift N] SCREEN
  holiday NAME on|off variable MONTH WEEKDAY WEEK [shift N] SCREEN
  holiday NAME on|off easter [shift N] SCREEN
  holiday NAME on|off orthodox-easter [shift N] SCREEN
  holiday NAME on|off weekday-after MM/DD WEEKDAY [shift N] SCREEN
                  a holiday of the board's own, as the manager's holiday
                  editor makes it: added after the last holiday when none has
                  that name (at most 700), else that holiday set to it; an
                  internal or author-locked holiday can only be switched.
                  constant: the day MM/DD, checked as the editor checks it
                  (February 29 only in a leap year); variable: the WEEK-th
                  WEEKDAY of MONTH (1 to 12 or its name; WEEKDAY sunday to
                  saturday; WEEK 1st 2nd 3rd 4th last); easter: Easter
                  Sunday (shift -2 Good Friday, 1 Easter Monday, 39
                  Ascension, 50 Whit Monday, 60 Corpus Christi, -48
                  Carnival Monday); orthodox-easter: the Orthodox churches'
                  Easter Sunday; weekday-after: the first WEEKDAY on or after
                  MM/DD (06/20 saturday: Midsummer Day in Sweden; MM/DD up to
                  the month's length, February 28). The shift moves the date
                  by N days (-128 to 127); SCREEN is stored in capitals,
                  without blanks, \ and /.
  record NAME on|off TYPE TITLE [locked] [FIELD=VALUE...]
                  one record of the database as it is, the way --export
                  writes it; the record lines give the whole database, in
                  file order, and are taken as they are (the holiday lines
                  after them change it). TYPE is constant M/D, variable MONTH
                  WEEKDAY WEEK, easter, orthodox-easter, weekday-after M/D
                  WEEKDAY, internal or default, each with [shift N];
                  locked is the author lock. What the words cannot say is
                  given as fields: switch=N and lock=N (a value other than 0
                  or 1), type=N, month=N, day=N, week=N, and in hex digits
                  name-bytes=, title-bytes= (the whole field with its length
                  byte, where it holds other bytes behind the text) and
                  reserved= (zeros at the end left out).
  record-tail HEX the bytes of an incomplete last record, after the records

Names are stored as the editors store them: upper case, without blanks, \
and /, and a target name or a file type also without dots (welcome. is
WELCOME). A name the swapper would refuse is refused: one that is not a
plain file name, that holds * or ?, or that begins with -, and a swap
screen named like the archive.

Examples:

  # Screens in C:\BBS\SCREENS\HOLISCRN.ZIP, display files in C:\BBS\DISPLAY\.
  sysop Jane Doe
  board The Lighthouse BBS
  source c:\bbs\screens
  target c:\bbs\display
  archive holiscrn.zip
  types ascii=BBS ansi=SCR graphic=RIP
  graphics no
  package "Wildcat! 3.x"
  slot WELCOME on holiday random WELCOME1.SCR WELCOME2.SCR
  slot GOODBYE on - sequential GOODBYE1.BBS GOODBYE2.BBS
  holidays with-screens
  holiday "Lighthouse Day" on constant 06/21 LIGHT.SCR

Exit status:
  0   done
  1   the board could not be had (--export without a JUBILO.INI, another
      program holding the folder's lock, a failed write)
  2   a wrong command line or a bad description: nothing was written
  N   after "Runtime error N at ...": a data file could not be read or
      written
)";

// main depends on this not returning: it reads args[0] straight after the test for an empty list,
// and its last statement is a call to this.
[[noreturn]] void Usage(const std::string& why) {
    platform::RefuseCommandLine(kCommand, why, kUsage);
}

// A failed write into an existing JUBILO.INI, which the data layer reports and passes over.
bool g_writeFailed = false;
void WriteFailure(int code) {
    std::cerr << kCommand << ": " << kConfigFileName << " not written: " << IoErrorText(code)
              << '\n';
    // Import looks at this flag after its saves and turns it into exit status 1 in place of the
    // summary. The saves of the other files are still tried after a failure here.
    g_writeFailed = true;
}
// Messages go to standard error, so that the standard output of an export holds nothing but the
// description.
void Message(const std::string& text) {
    std::cerr << kCommand << ": " << text << '\n';
}

// Reports the bad lines of the description File in the order of the file; exit status 2.
int Refuse(const std::string& file, std::vector<board::Problem>& problems) {
    // Problems are collected stage by stage (the text, then the holiday sets; or the settings,
    // then the holidays), not in line order. The stable sort keeps several problems of one line in
    // the order they were found.
    std::stable_sort(
        problems.begin(), problems.end(),
        [](const board::Problem& a, const board::Problem& b) { return a.line < b.line; });
    const std::string name = file == "-" ? "standard input" : file;
    for (const board::Problem& p : problems)
        std::cerr << name << ':' << p.line << ": " << p.text << '\n';
    return 2;
}

// JUBILO.DAT as it is: all of its bytes, up to 700 records and an incomplete one.
struct Database {
    // False for a missing file, which is then treated as an empty database; Import uses it to tell
    // a created file from a changed one.
    bool there = false;
    bool tooLarge = false;  // more than 700 records: not loaded
    // Here count is the number of whole records while bytes and size also take in an incomplete
    // one at the end, so bytes may be longer than count records.
    HolidayArray array;
};

Database ReadDatabase() {
    Database d;
    if (!FileExists(kHolidayFileName)) return d;
    d.there = true;
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kHolidayFileName, platform::OpenMode::Read));
    uint32_t size = 0;
    platform::CheckIo(platform::DosFileSize(file, size));
    // One record's worth of room beyond the capacity is the first size refused, so that a full
    // database with a partial record behind it still loads. With 64-byte records and 700 of them,
    // 44,863 bytes are read as 700 records and a tail of 63, and 44,864 bytes are too many. The
    // limit also keeps the size within its 16-bit field.
    if (size >= kHolidayArrayCapacity + kHolidayRecordSize) {
        d.tooLarge = true;
    } else {
        d.array.bytes.assign(size, 0);
        uint32_t got = 0;
        platform::CheckIo(platform::DosRead(file, d.array.bytes.data(), size, got));
        // Size and count follow the bytes really read, not the size asked for. The division rounds
        // down: 130 bytes give 2 records of 64 and leave 2 bytes as the tail.
        d.array.bytes.resize(got);
        d.array.size = static_cast<uint16_t>(got);
        d.array.count = static_cast<uint16_t>(got / kHolidayRecordSize);
    }
    platform::DosClose(file);
    return d;
}

int Export() {
    // This test has to come before LoadConfig, which creates a missing JUBILO.INI: without it, an
    // export from the wrong folder would leave a new file there and describe the defaults.
    if (!FileExists(kConfigFileName)) {
        Message(std::string("no ") + kConfigFileName + " in this folder: nothing to export");
        return 1;
    }
    ConfigRecord config;
    LoadConfig(config);
    // A missing swap list is the empty one the programs would create.
    SwapList list{};
    if (FileExists(kSwapFileName)) LoadSwapList(list);
    const Database database = ReadDatabase();
    std::cout << board::WriteDescription(config, list);
    if (database.tooLarge) {
        // The note is written as comment lines, so the output can still be read back as a
        // description. It holds no record lines, and so does not ask an import to replace the
        // database.
        std::cout << "# JUBILO.DAT holds more than 700 holidays: no program here changes it, and "
                     "its records\n# are left out (an import keeps the file as it is).\n";
    } else {
        std::cout << board::WriteHolidays(database.array);
    }
    // The flush comes before the test because a write error, such as a full disk, may show only
    // when the buffered text really goes out.
    std::cout << std::flush;
    if (!std::cout) {
        Message("cannot write the description to standard output");
        return 1;
    }
    return 0;
}

// Why the screens of Config cannot be told apart from missing ones; empty when they can.
std::string ScreensUnknown(const ConfigRecord& config, const ScreenIndex& index) {
    const std::string folder = FolderPath(config.SourcePath.Text());
    std::string host;
    if (platform::ResolveDosPath(folder, host) != platform::kErrNone ||
        platform::HostEntryKind(host) != platform::EntryKind::Folder)
        return "the screen folder " + folder + " cannot be reached";
    // In archive mode an unreadable archive would make the screens stored in it look missing, so
    // the answer is "unknown" with a reason. The callers then hold back their conclusions about
    // missing screens.
    if (index.archiveMode && !index.archiveRead)
        return "the archive " + folder + config.ArchiveFile.Text() +
               " is missing or not a readable ZIP archive";
    return "";
}

// Gives "1 field" but "0 fields" and "2 fields". The functions that list changes leave out zero
// counts themselves; the count of a newly created database may be zero.
std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The warning for the switched-on holidays of Database whose screens the board (Config,
// Index) does not have, which the swapper passes over; empty when there are none or when
// the screens cannot be told apart from missing ones.
std::string HolidaysWithoutScreens(const ConfigRecord& config, ScreenIndex& index,
                                   const HolidayArray& database) {
    // Without this test, an unreachable folder would produce a warning for the switched-on
    // holidays in general, though their screens may well exist.
    if (!ScreensUnknown(config, index).empty()) return "";
    std::vector<std::string> without;
    // GetHoliday numbers the records from 1, so the loop runs up to and including count; an
    // incomplete last record is not looked at.
    for (uint16_t n = 1; n <= database.count; ++n) {
        const HolidayRecord record = GetHoliday(database, n);
        // A switch counts as on only when it is exactly 1; a record may hold another value, and is
        // then passed over. Of the states a search can return, only Missing leads to a warning.
        if (record.OnOffSwitch != 1 ||
            FindBoardScreen(index, record.ScreenTitle.Text()).state != ScreenState::Missing)
            continue;
        without.push_back(board::ToUtf8(record.HolidayName.Text()) + " (" +
                          board::ToUtf8(record.ScreenTitle.Text()) + ")");
    }
    if (without.empty()) return "";
    const std::string where =
        config.ArchiveFile.Empty() ? "the screen folder" : "the archive or the screen folder";
    std::string text =
        Count(without.size(), "switched-on holiday has", "switched-on holidays have") +
        " no screen in " + where + ", so the swapper passes " +
        (without.size() == 1 ? "it" : "them") + " over:";
    // The list of names stops after three so that the warning stays readable: with 5 holidays it
    // gives three names and "and 2 more", while the number at the start of the text is still the
    // full 5.
    constexpr size_t kNamed = 3;
    for (size_t i = 0; i < without.size() && i < kNamed; ++i)
        text += std::string(i == 0 ? " " : ", ") + without[i];
    if (without.size() > kNamed)
        text += " and " + std::to_string(without.size() - kNamed) + " more";
    return text + (without.size() == 1 ? "; add the screen" : "; add the screens") +
           ", or switch on only the holidays whose screens are there "
           "with the line \"holidays with-screens\"";
}

// What an import did to one file: created, unchanged, or the parts it changed.
std::string Changes(bool created, const std::vector<std::string>& parts) {
    // A created file is reported as such whatever the parts say: they were compared with the
    // defaults or an empty record, not with anything the user had.
    if (created) return "created";
    if (parts.empty()) return "unchanged";
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

// Each comparison adds 0 or 1, and an empty result makes Changes print "unchanged". Import decides
// on writing by comparing the whole records, not by this count, so a field added to the
// description needs a term here too; otherwise a file that was written would be summed up as
// unchanged.
std::vector<std::string> ConfigChanges(const ConfigRecord& a, const ConfigRecord& b) {
    const size_t n =
        (a.SysopName != b.SysopName) + (a.BBSName != b.BBSName) + (a.SourcePath != b.SourcePath) +
        (a.TargetPath != b.TargetPath) + (a.ArchiveFile != b.ArchiveFile) +
        (a.AnsiFileType != b.AnsiFileType) + (a.AsciiFileType != b.AsciiFileType) +
        (a.GraphicFileType != b.GraphicFileType) + (a.GraphicSupport != b.GraphicSupport) +
        (a.ClearScreenType != b.ClearScreenType);
    if (n == 0) return {};
    return {Count(n, "field", "fields")};
}

std::vector<std::string> ListChanges(const SwapList& a, const SwapList& b) {
    size_t n = 0;
    // Targets are compared place by place, without looking for moved ones. Putting a new slot in
    // front of three different ones therefore counts as 4 targets: the three old places and the
    // formerly free one that the last slot moves into.
    for (size_t i = 0; i < kSwapTargetCount; ++i) n += !(a[i] == b[i]);
    if (n == 0) return {};
    return {Count(n, "target", "targets")};
}

// The records changed place by place: those of which only the switch changed, the others,
// the records added or removed at the end, and the bytes of an incomplete last record.
std::vector<std::string> DatabaseChanges(const HolidayArray& a, const HolidayArray& b) {
    size_t switches = 0;
    size_t changed = 0;
    // Only the places both databases have are compared here; the records beyond the shorter one
    // are counted as added or removed below.
    for (uint16_t n = 1; n <= std::min(a.count, b.count); ++n) {
        HolidayRecord before = GetHoliday(a, n);
        const HolidayRecord after = GetHoliday(b, n);
        if (before == after) continue;
        // The old record takes over the new switch and is compared again: if the two are equal
        // now, the switch was the only difference. A holiday whose date changed as well is thus
        // counted once, under the changed ones, and not as a switch.
        before.OnOffSwitch = after.OnOffSwitch;
        ++(before == after ? switches : changed);
    }
    std::vector<std::string> parts;
    if (switches > 0) parts.push_back(Count(switches, "switch", "switches"));
    if (changed > 0) parts.push_back(Count(changed, "holiday", "holidays") + " changed");
    // The test before each subtraction keeps the difference positive. From 47 to 48 records gives
    // "1 holiday added", and at most one of the two parts is reported.
    if (b.count > a.count)
        parts.push_back(Count(b.count - a.count, "holiday", "holidays") + " added");
    if (a.count > b.count)
        parts.push_back(Count(a.count - b.count, "holiday", "holidays") + " removed");
    // The bytes behind the last whole record. The iterator arithmetic needs bytes to hold at least
    // count records, as ReadDatabase sees to by working out count from the bytes it read.
    const auto tail = [](const HolidayArray& h) {
        return std::vector<uint8_t>(h.bytes.begin() + h.count * kHolidayRecordSize, h.bytes.end());
    };
    if (tail(a) != tail(b)) parts.push_back("its incomplete last record");
    return parts;
}

// The folder of the shipped holiday sets: in the share folder of the installed programs, or
// of the build; empty when neither is there.
std::string HolidaySetsFolder() {
    const std::string own = platform::RunningProgramFolder();
    if (own.empty()) return "";
    // The installed place is tried before that of the build. Both are relative to the folder of
    // the running program, since the current folder is the board's and has no part in finding the
    // sets.
    for (const char* relative : {JUBILO_INSTALLED_SETS, JUBILO_BUILT_SETS}) {
        const std::string folder = own + "/" + relative;
        // With an error code the test does not throw for a folder that is missing or cannot be
        // looked at; it gives false and the next place is tried.
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder;
    }
    return "";
}

// The codes of the sets in Folder, in order ("AT, AU, ...").
std::string SetCodes(const std::string& folder) {
    std::vector<std::string> codes;
    std::error_code error;
    // A folder that cannot be opened gives an end iterator and sets the error, so the list comes
    // out empty instead of an exception ending the program.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Six characters are a two-letter code and ".txt", so AT.txt is listed as AT and files
        // with longer names are left out.
        if (name.size() == 6 && name.ends_with(".txt")) codes.push_back(name.substr(0, 2));
    }
    // The order in which a folder lists its files is unspecified; sorting makes the message the
    // same on any machine.
    std::sort(codes.begin(), codes.end());
    std::string out;
    for (const std::string& code : codes) out += (out.empty() ? "" : ", ") + code;
    return out;
}

// The holidays of each set the text adds, read from the shipped files; a problem for a set
// that is not there or does not read.
void ReadHolidaySets(board::Description& text, uint16_t year,
                     std::vector<board::Problem>& problems) {
    // The statements are taken by reference because the records read are stored in them, for
    // ApplyHolidays to use later. The loop goes on after a problem, so one run reports the bad
    // sets of the whole text.
    for (board::HolidayStatement& s : text.holidays) {
        if (s.kind != board::HolidayStatement::Kind::AddSet) continue;
        const std::string what = "holidays from " + s.set + ": ";
        const std::string folder = HolidaySetsFolder();
        if (folder.empty()) {
            problems.push_back({s.line, what + "the holiday sets are not installed (" +
                                            "PREFIX/share/jubilo/holidays)"});
            continue;
        }
        const std::string path = folder + "/" + s.set + ".txt";
        std::ifstream in(path);
        std::error_code error;
        // The file type is tested as well as the stream, because on Linux opening a folder as an
        // input stream can succeed and fail only at the first read.
        if (!std::filesystem::is_regular_file(path, error) || !in) {
            problems.push_back({s.line, what + "there is no holiday set " + s.set +
                                            " (the sets: " + SetCodes(folder) + ")"});
            continue;
        }
        std::string why;
        // The problem carries the line of the description that asked for the set, while the set's
        // path goes into the text. A read error without a reason from the parser is reported as
        // unreadable.
        if (!board::ReadHolidaySet(in, year, s.setRecords, why) || in.bad())
            problems.push_back({s.line, what + path + ":" + (why.empty() ? " unreadable" : why)});
    }
}

// Works in stages: read the text and its sets, take the lock, load the files, apply the text to
// copies in memory, and write last. Both places that refuse bad lines come before the first write,
// which is how a faulty description leaves the board untouched. Exit status 2 means the text was
// refused or could not be read, and 1 that the folder was locked or a write failed.
int Import(const std::string& file, bool checkOnly) {
    std::ifstream in;
    if (file != "-") {
        in.open(file);
        if (!in) {
            Message("cannot read " + file);
            return 2;
        }
    }
    std::vector<board::Problem> problems;
    std::istream& source = file == "-" ? std::cin : in;
    // A holiday's day is checked against the current year, as the holiday editor checks it.
    const uint16_t year = platform::GetDate().year;
    // The year is read once and handed on to the text, the sets and the holidays, so a run across
    // midnight on New Year's Eve checks them all against the same year.
    board::Description text = board::ReadDescription(source, year, problems);
    // Tested before the problems are looked at: after a read error the text may be cut short, and
    // complaints about it would mislead.
    if (source.bad()) {
        Message("cannot read " + (file == "-" ? std::string("standard input") : file));
        return 2;
    }
    // The sets are read only for a text without problems, and before the lock is asked for, so
    // neither slow input nor these files keep other programs waiting.
    if (problems.empty()) ReadHolidaySets(text, year, problems);
    if (!problems.empty()) return Refuse(file, problems);

    // The whole import is one write of the folder: no swapper run comes between the loading
    // of the files and their saving.
    std::optional<platform::DataWriteLock> lock;
    if (!checkOnly) {
        // The lock is built inside an optional declared outside this block so that it lasts until
        // Import returns, past the saves. Declared here, it would end at the closing brace. A
        // check writes nothing and takes no lock.
        lock.emplace();
        if (lock->Result() != platform::LockResult::Held) {
            Message(LockRefusalText(lock->Result(), LockSpeaker::BoardTool));
            return 1;
        }
    }
    // The records as they are, or as the programs create them.
    const bool haveConfig = FileExists(kConfigFileName);
    ConfigRecord config;
    // LoadConfig would create a missing file, which a check must not do and an import may do only
    // once the text has been accepted. The defaults are therefore filled in memory, and the file
    // is made further down.
    if (haveConfig) {
        LoadConfig(config);
    } else {
        ApplyConfigDefaults(config);
    }
    const bool haveList = FileExists(kSwapFileName);
    SwapList list{};
    if (haveList) LoadSwapList(list);
    // These copies of the state before the text serve twice: to decide whether a file is written,
    // and to count the changes for the summary. They have to be taken before ApplyDescription
    // changes the originals.
    const ConfigRecord configBefore = config;
    const SwapList listBefore = list;
    board::ApplyDescription(text, config, list, problems);

    // The holidays, against the board as the text leaves it (its screens are those of the new
    // source folder and archive).
    Database database = ReadDatabase();
    // Without holiday or record lines the database is read just for the warning; it is neither
    // changed nor created.
    const bool holidayLines = text.recordsGiven || !text.holidays.empty();
    const HolidayArray databaseBefore = database.array;
    if (holidayLines) {
        ScreenIndex index = IndexScreens(config);
        board::HolidayBoard holidayBoard;
        holidayBoard.year = year;
        holidayBoard.fileThere = database.there;
        holidayBoard.tooLarge = database.tooLarge;
        holidayBoard.screens = ScreenLookupOf(index);
        // Holds the reason as text instead of a flag; an empty one means that screens can be
        // looked up.
        holidayBoard.screensUnknown = ScreensUnknown(config, index);
        board::ApplyHolidays(text, database.array, holidayBoard, problems);
    }

    // The second refusal covers what could be found only against the board, such as names or
    // holidays that do not fit it. Nothing has been saved up to here.
    if (!problems.empty()) return Refuse(file, problems);
    // Not a fault of the text, but what the board will do with it.
    if (!database.tooLarge) {
        // The index used above ended with its block, and is built only when there are holiday
        // lines. The warning is also due without them, for instance when the text changes just the
        // source folder and the screens are no longer found.
        ScreenIndex index = IndexScreens(config);
        if (const std::string warning = HolidaysWithoutScreens(config, index, database.array);
            !warning.empty()) {
            Message("warning: " + warning);
        }
    }
    // A check leaves here, after the same stages as an import, so it finds the same problems and
    // prints the same warning. The warning does not alter the exit status.
    if (checkOnly) {
        std::cout << "no problems\n";
        return 0;
    }
    // Only what the text creates or changes is written; a file it leaves as it is keeps every
    // byte (and its time).
    const bool writeConfig = !haveConfig || !(config == configBefore);
    const bool writeList = !haveList || !(list == listBefore);
    // The raw bytes are compared, so a change in the incomplete last record counts too. A missing
    // database is created when the text has holiday lines, even if they leave it without a record.
    const bool writeDatabase =
        holidayLines && (!database.there || database.array.bytes != databaseBefore.bytes);
    // A new JUBILO.INI is created as the programs create it and then saved over, so that an
    // empty name the text gives stays empty (a save that creates the file fills them in).
    if (!haveConfig) {
        // The loaded record is thrown away: the call is made for the file it creates. haveConfig
        // was set before this, so the summary still says "created".
        ConfigRecord created;
        LoadConfig(created);
    }
    if (writeConfig) SaveConfig(config);
    if (writeList) SaveSwapList(list);
    if (writeDatabase) {
        // A database the text gives whole replaces the file; one the text changes is saved as
        // the editor saves it, over the start of the file.
        if (text.recordsGiven) {
            // The records of the text may be fewer than those in the file. Written over its start
            // they would leave the old records standing at the end, so the file is replaced.
            ReplaceHolidays(database.array);
        } else {
            SaveHolidays(database.array);
        }
    }
    // The saves have no result that is looked at here; a failed write to JUBILO.INI is known
    // through this flag, and its message is already out.
    if (g_writeFailed) return 1;
    std::string summary = std::string(kConfigFileName) + ": " +
                          Changes(!haveConfig, ConfigChanges(configBefore, config)) + ", " +
                          kSwapFileName + ": " + Changes(!haveList, ListChanges(listBefore, list));
    // The database is left out of the summary when there was none and none was made.
    if (database.there || writeDatabase) {
        summary +=
            std::string(", ") + kHolidayFileName + ": " +
            Changes(!database.there, holidayLines ? DatabaseChanges(databaseBefore, database.array)
                                                  : std::vector<std::string>{});
        // A new database is summed up by its size, as in "created (47 holidays)", since Changes
        // drops the parts of a created file.
        if (!database.there)
            summary += " (" + Count(database.array.count, "holiday", "holidays") + ")";
    }
    std::cout << summary << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // This comes first because a file opened while descriptor 0, 1 or 2 is closed would be given
    // that number, and text meant for the terminal could then be written into it.
    platform::OpenClosedStandardStreams();
    platform::SetErrorExplainer(IoErrorText);
    // Set before any data file is touched, so that a failure during the first load or save already
    // goes through these two functions.
    SetDataReports(DataReports{Message, WriteFailure});
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::AnswerHelpAndVersion(argc, argv, kCommand, std::string(kUsage) + kAbout);
    if (args.size() == 1 && args[0] == "--export") return Export();
    // After --import or --check the second word is taken as the description whatever it begins
    // with, so a file named -x can be given this way, though not on its own.
    if (args.size() == 2 && (args[0] == "--check" || args[0] == "--import"))
        return Import(args[1], args[0] == "--check");
    // A lone "-" is standard input, while other words beginning with a dash are left for the
    // checks below.
    if (args.size() == 1 && (args[0] == "-" || !args[0].starts_with("-")))
        return Import(args[0], false);
    // The valid forms have all returned by now; the rest only picks the most fitting complaint.
    // The empty list comes first, since the later checks read args[0].
    if (args.empty()) Usage("a description to import, or --export, is needed");
    // Unknown options are named before the number of words is complained about: for "--foo a.txt"
    // the trouble is --foo, not a second description.
    for (const std::string& arg : args) {
        if (arg.starts_with("-") && arg != "-" && arg != "--export" && arg != "--check" &&
            arg != "--import") {
            Usage(platform::UnknownArgument(arg));
        }
    }
    if (args[0] == "--export") Usage("--export takes no other argument");
    if (args[0] == "--check" || args[0] == "--import") {
        // Two words were handled above, so here there is either the option alone or the option
        // with two or more words after it.
        Usage(args.size() == 1 ? args[0] + " needs a DESCRIPTION" : "one DESCRIPTION at a time");
    }
    // What is left begins with a description and has more words behind it, such as "a.txt b.txt"
    // or "a.txt --check".
    Usage("one DESCRIPTION at a time, with --import or --check before it");
}
