// The check of a whole board.
#include "swapper/check/check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/isodate.h"
#include "data/names.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/child.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "platform/owner.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "swapper/boardcodes.h"
#include "swapper/plan.h"
#include "swapper/preview/preview.h"
#include "swapper/run/swap.h"
#include "swapper/screens/copy.h"
#include "swapper/screens/extract.h"
#include "swapper/screens/fetch.h"
#include "swapper/usage.h"
#include "tui/messages.h"

namespace {

// Data-file text (code page 437) in the locale's character set.
std::string LocaleText(const std::string& cp437) {
    std::string out;
    for (char c : cp437) out += platform::Cp437ToLocale(static_cast<uint8_t>(c));
    return out;
}

// Why DOS path Path cannot be reached, with the setting that maps an unmapped drive.
std::string Unreachable(const std::string& what, const std::string& path, int err) {
    std::string text = what + " " + path + " cannot be reached: " + IoErrorText(err);
    if (err == platform::kErrInvalidDrive && path.size() >= 2 && path[1] == ':') {
        text += " Map the drive: JUBILO_DRIVE_" + std::string(1, platform::AsciiUpper(path[0])) +
                "=/its/folder";
    }
    return text;
}

// The user running the check, by name where it has one.
std::string UserName() {
    return platform::EffectiveUserName();
}

// The current folder, as the lines name the data folder.
std::string HereShown() {
    char* real = realpath(".", nullptr);
    if (real == nullptr) return ".";
    std::string here = real;
    std::free(real);
    return here;
}

// Reads the screen open in File, of Size bytes, into Bytes; false when a read fails.
bool ReadOpenedScreen(platform::DosFile& file, uint64_t size, std::string& bytes) {
    bytes.assign(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        uint32_t got = 0;
        const auto want = static_cast<uint32_t>(std::min<size_t>(bytes.size() - done, 1u << 20));
        if (platform::DosRead(file, bytes.data() + done, want, got) != platform::kErrNone) {
            return false;
        }
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

// Why the run refuses the screen it has fetched (the run's own rule, OpenScreen), with what
// to do; empty when it takes it. With Bytes, a screen it takes is read into it (left empty
// when a read fails).
std::string RefusedScreen(const std::string& path, std::string* bytes = nullptr) {
    platform::DosFile file;
    const ScreenOpening opening = OpenScreen(path, file);
    switch (opening.result) {
        case ScreenOpen::Opened:
            if (bytes != nullptr && !ReadOpenedScreen(file, opening.size, *bytes)) bytes->clear();
            return "";
        case ScreenOpen::NotAFile:
            return "is " + opening.what +
                   ", not a screen file: the run refuses it (put the screen's file there)";
        case ScreenOpen::Unreadable:
            return "cannot be read by this user (" + UserName() + "): the run refuses it (give " +
                   UserName() + " read permission on it)";
        case ScreenOpen::TooLarge:
            return "is larger than " + std::to_string(opening.limit) + " bytes (" +
                   platform::kScreenBytesSetting + "): the run refuses it";
        case ScreenOpen::Missing:
        case ScreenOpen::Failed:
            break;
    }
    return "cannot be opened: " + IoErrorText(opening.error);
}

// The folder of a setting: resolved and there, else a problem line.
bool FolderThere(const std::string& what, const std::string& path,
                 std::vector<std::string>& problems, std::string& host) {
    const std::string folder = path.empty() ? std::string(".") : FolderPath(path);
    if (int err = platform::ResolveDosPath(folder, host); err != platform::kErrNone) {
        problems.push_back(Unreachable(what, path, err));
        return false;
    }
    // A link to a folder is that folder, as the run takes it.
    std::error_code ec;
    const auto type = std::filesystem::status(host, ec).type();
    if (type != std::filesystem::file_type::directory) {
        problems.push_back(what + " " + path +
                           (type == std::filesystem::file_type::not_found ? " does not exist"
                                                                          : " is not a folder"));
        return false;
    }
    return true;
}

// The check of one board: each of its checks a function, in the order of the problem lines;
// what several checks share (the screen index, the fetch, the lines said once) its members.
class BoardCheck {
  public:
    BoardCheck(const Board& board, uint16_t year, bool tryExtract)
        : board_(board),
          config_(board.config),
          year_(year),
          tryExtract_(tryExtract),
          archive_(config_.ArchiveFile.Text()),
          graphicType_(config_.GraphicFileType.Text()),
          where_(archive_.empty() ? "the screen folder" : "the archive or the screen folder") {}

    std::vector<std::string> Run() {
        CheckFolders();
        index_ = IndexScreens(config_);
        CheckArchive();
        StartFetch();
        for (size_t i = 0; i < kSwapTargetCount; ++i) CheckTarget(i);
        ResolveYears();
        for (uint16_t n = 1; n <= board_.holidays.count; ++n) CheckHoliday(n);
        for (const bool graphic : {false, true}) TellHolidaysWithout(graphic);
        CheckDaysShown();
        EndFetch(fetch_);
        return problems_;
    }

  private:
    // Adds Line once: a cause met again (a screen of two targets) is one line.
    void Once(const std::string& line) {
        if (reported_.insert(line).second) problems_.push_back(line);
    }

    // The screen and display folders, and whether this user may read and write what the run
    // does.
    void CheckFolders() {
        std::string sourceHost;
        source_ =
            FolderThere("The screen folder", config_.SourcePath.Text(), problems_, sourceHost);
        if (source_ && !platform::MayReadFolder(sourceHost)) {
            problems_.push_back("The screen folder " + ShownFolder(config_.SourcePath.Text()) +
                                " cannot be read by this user (" + UserName() + ")");
        }
        display_ =
            FolderThere("The display folder", config_.TargetPath.Text(), problems_, targetHost_);
        if (display_ && platform::ReplacementPossibleIn(targetHost_) != platform::kErrNone) {
            problems_.push_back("The display folder " + ShownFolder(config_.TargetPath.Text()) +
                                " cannot be written by this user (" + UserName() +
                                "): the run could put no screen in place; give " + UserName() +
                                " write permission on it");
        }
        // A run writes in the data folder when it makes the lock file or saves the swap list.
        if ((AnyTargetOn(board_.list) ||
             platform::HostEntryKind(platform::kLockFileName) == platform::EntryKind::None) &&
            platform::ReplacementPossibleIn(".") != platform::kErrNone) {
            problems_.push_back("The data folder " + HereShown() +
                                " cannot be written by this user (" + UserName() +
                                "): the run would stop before it changes anything; give " +
                                UserName() + " write permission on it");
        }
    }

    // The archive's name and the archive itself, and the extractor.
    void CheckArchive() {
        if (archive_.empty()) return;
        if (!UsableName(archive_)) {
            problems_.push_back("The archive name " + LocaleText(archive_) +
                                " is refused by the run");
        } else if (source_ && !index_.archiveRead) {
            std::string shown = ShownFolder(config_.SourcePath.Text());
            shown = shown == config_.SourcePath.Text() ? FolderPath(shown) : shown + "/";
            problems_.push_back("The archive " + shown + LocaleText(archive_) +
                                " is missing or not a readable ZIP archive");
        }
        std::string path;
        if (std::string why; !FindExtractor(path, why)) {
            problems_.push_back("The extractor " + std::string(kExtractorProgram) + " " + why);
        } else if (const std::string refused = platform::ProgramRefusal(path); !refused.empty()) {
            problems_.push_back("The extractor " + std::string(kExtractorProgram) +
                                " is not started by the run: " + refused);
        }
    }

    // The private folder the screens are tried into.
    void StartFetch() {
        std::error_code tempError;
        fetch_.parentHost = std::filesystem::temp_directory_path(tempError).string();
        if (tempError || fetch_.parentHost.empty()) fetch_.parentHost = "/tmp";
        fetch_.prefix = "jubilo-check-";
        fetch_.quiet = true;
    }

    // What the run would meet fetching screen Name that is there: the extraction (tried into
    // a private folder, when asked to) and what it refuses as it opens it. Empty when it can
    // be had.
    std::string FetchTrouble(const std::string& name) {
        if (auto known = troubles_.find(name); known != troubles_.end()) return known->second;
        std::string trouble;
        // The run takes a screen the archive holds from the archive, any other loose.
        const bool inArchive = ArchiveHolds(index_, name);
        if (const std::string why = UnreadableInArchive(index_, name); inArchive && !why.empty()) {
            return troubles_[name] = "cannot be had: " + why;
        }
        if (inArchive && !tryExtract_) return troubles_[name] = "";
        ScreenSource got =
            inArchive ? ExtractScreen(config_, fetch_, name) : LooseScreen(config_, name);
        if (got.had == Had::Failed) {
            trouble = "cannot be had: " + got.reason;
        } else if (got.had == Had::Missing) {
            if (inArchive) trouble = "is listed in the archive but the extractor does not find it";
        } else {
            // A text screen is read for another package's codes than the board's (none are
            // another's when the board has no package).
            std::string bytes;
            const bool scan = config_.ClearScreenType >= 2 &&
                              config_.ClearScreenType <= kMaxClearScreenType &&
                              !platform::EqualIgnoringCase(ScreenExtension(name), graphicType_);
            trouble = RefusedScreen(got.path, scan ? &bytes : nullptr);
            if (trouble.empty() && scan) {
                codes_[name] = OtherPackagesCodes(bytes, config_.ClearScreenType);
            }
        }
        if (!got.extracted.empty()) {
            platform::DosErase(got.extracted);
            platform::UnregisterTemporary(got.extracted);
        }
        return troubles_[name] = trouble;
    }

    // Screen Name of Owner (a target, or Holiday's): the screen the run takes for it, empty
    // when it is not there or is refused. A screen is there when the archive holds it or the
    // screen folder has it loose; a holiday whose screen is not there is passed over by the
    // run. The holidays without their screen (and, apart, without their graphic screen) are
    // one cause, told in one line once all of them are known: the shipped database switches
    // on many of them.
    std::string CheckScreen(const std::string& owner, const std::string& name, bool graphic,
                            const std::string& holiday) {
        if (!UsableName(name) || IsArchiveName(name, archive_)) {
            problems_.push_back(owner + ": the screen name " + LocaleText(name) +
                                " is refused by the run");
            return "";
        }
        if (!source_) return "";
        // The screen as the run takes it: in the board's own types, with its other flavour.
        const BoardScreen found =
            graphic ? BoardScreen(LookUpScreen(index_, name), name) : FindBoardScreen(index_, name);
        // Unknown: something other than a regular file at the name, which the run meets as it
        // opens it; or an archive that cannot be read, which has its own line.
        if (found.state == ScreenState::There || (found.state == ScreenState::Unknown &&
                                                  !(index_.archiveThere && !index_.archiveRead))) {
            for (const std::string& flavour : {found.name, found.sibling}) {
                if (flavour.empty()) continue;
                if (const std::string trouble = FetchTrouble(flavour); !trouble.empty()) {
                    Once(owner + ": the " + (graphic ? "graphic " : "") + "screen " +
                         LocaleText(flavour) + " " + trouble);
                } else if (!graphic) {
                    TellOtherPackagesCodes(owner, flavour);
                }
            }
            return found.name;
        }
        if (found.state != ScreenState::Missing) return found.name;
        if (found.foreign) {
            Once(ForeignLine(owner, name, holiday));
            return "";
        }
        const std::string line = owner + ": the " + (graphic ? "graphic " : "") + "screen " +
                                 LocaleText(name) + " is not in " + where_ +
                                 LocaleText(AsBoardTypes(config_, name));
        if (!reported_.insert(line).second) return "";
        if (holiday.empty()) {
            problems_.push_back(line);
        } else {
            holidaysWithout_[graphic].emplace_back(holiday, LocaleText(name));
        }
        return "";
    }

    // The codes of other packages than the board's in screen Name, one line for the screen
    // (under the first Owner that shows it).
    void TellOtherPackagesCodes(const std::string& owner, const std::string& name) {
        const auto found = codes_.find(name);
        if (found == codes_.end() || found->second.empty() || !codesTold_.insert(name).second) {
            return;
        }
        std::string families;
        const std::vector<FoundCodes>& codes = found->second;
        for (size_t k = 0; k < codes.size(); ++k) {
            families += (k == 0                  ? ""
                         : k + 1 == codes.size() ? " and "
                                                 : ", ") +
                        CodeFamilyName(codes[k].family) + " (" + codes[k].first + ")";
        }
        problems_.push_back(owner + ": the screen " + LocaleText(name) + " holds " + families +
                            ", which this board's package, " +
                            LocaleText(PackageName(config_.ClearScreenType)) +
                            ", does not read: callers see them as they stand");
    }

    // Screen Name is there for a board of other types: what this board looks for.
    std::string ForeignLine(const std::string& owner, const std::string& name,
                            const std::string& holiday) const {
        std::string asked;
        const std::vector<std::string> names = BoardTypeNames(config_, name);
        for (size_t k = 0; k < names.size(); ++k) {
            asked += (k == 0 ? "" : " or ") + LocaleText(names[k]);
        }
        return owner + ": the screen " + LocaleText(name) + " is there only in the type " +
               LocaleText(ScreenExtension(name)) + ", which this board does not use (" +
               LocaleText(config_.AnsiFileType.Text()) + " " +
               LocaleText(config_.AsciiFileType.Text()) + " " +
               LocaleText(config_.GraphicFileType.Text()) + "): no " + asked +
               (holiday.empty() ? ", so the target keeps its old display files"
                                : ", so the run passes the holiday over");
    }

    // Screen Name and, with graphic support, its graphic flavour.
    void CheckFlavours(const std::string& owner, const std::string& name,
                       const std::string& holiday) {
        std::string taken = CheckScreen(owner, name, false, holiday);
        if (taken.empty()) taken = name;
        if (std::string graphic; GraphicFlavourOf(config_, taken, graphic) && UsableName(taken)) {
            CheckScreen(owner, graphic, true, holiday);
        }
    }

    // Where the run would put screen Asked of target Name (Named in the lines): not over the
    // screen itself (a loose screen in any flavour). The screen taken is in one of the
    // board's types, so its display files are those the display names are checked for (one
    // of the data folder's own files).
    void CheckNotItself(const std::string& named, const std::string& name,
                        const std::string& asked) {
        if (!source_ || !display_ || !UsableName(name) || !UsableName(asked)) return;
        // The screen as the run takes it, and its other text flavour beside it.
        const BoardScreen found = FindBoardScreen(index_, asked);
        if (found.state == ScreenState::Missing) return;
        const std::string& screen = found.name;
        auto flavour = [&](const std::string& file, const std::string& ext) {
            if (ArchiveHolds(index_, file)) return;
            const std::string displayPath =
                FolderPath(config_.TargetPath.Text()) + name + "." + ext;
            std::string displayHost;
            if (platform::ResolveDosPath(displayPath, displayHost) != platform::kErrNone) return;
            if (!ScreenIsDisplayFile(FolderPath(config_.SourcePath.Text()) + file, displayHost)) {
                return;
            }
            Once(named + ": the screen " + LocaleText(file) + " is the display file " +
                 LocaleText(displayPath) +
                 " itself: the run refuses it (keep the screens in a folder of their own)");
        };
        flavour(screen, ScreenExtension(screen));
        if (!found.sibling.empty()) flavour(found.sibling, ScreenExtension(found.sibling));
        if (std::string graphic; GraphicFlavourOf(config_, screen, graphic)) {
            flavour(graphic, graphicType_);
        }
    }

    // What stands at the display names of target Name (Named in the lines): one of the data
    // folder's own files, a folder, a special file.
    void CheckDisplayNames(const std::string& named, const std::string& name) {
        bool collision = false;
        for (const std::string& type : {config_.AsciiFileType.Text(), config_.AnsiFileType.Text(),
                                        config_.GraphicFileType.Text()}) {
            const std::string file = FolderPath(config_.TargetPath.Text()) + name + "." + type;
            std::string host;
            if (!UsableName(name + "." + type) ||
                platform::ResolveDosPath(file, host) != platform::kErrNone) {
                continue;
            }
            if (const std::string why = DataFileCollision(targetHost_, name + "." + type);
                display_ && !collision && !why.empty()) {
                problems_.push_back(named + ": " + LocaleText(why) +
                                    ": the run skips the target (give it another name, or the "
                                    "board a display folder that is not the data folder)");
                collision = true;
            }
            const platform::EntryKind kind = platform::HostEntryKind(host);
            if (kind == platform::EntryKind::Folder) {
                problems_.push_back(named + ": a folder stands at the display file " + host +
                                    ": the run skips the target");
            } else if (kind == platform::EntryKind::Other) {
                problems_.push_back(named + ": a special file stands at the display file " + host +
                                    ": the run cannot replace it");
            }
        }
    }

    // Target I + 1, when it is switched on: its name, its display names and its screens.
    void CheckTarget(size_t i) {
        const SwapTarget& target = board_.list[i];
        if (target.OnOffSwitch != 1) return;
        if (target.FlaggedForHoliday == 1) ++flaggedOn_;
        const std::string owner = "Target #" + std::to_string(i + 1);
        const std::string name = target.TargetFileName.Text();
        if (name.empty()) {
            problems_.push_back(owner + " is switched on and has no name");
            return;
        }
        const std::string named = owner + " " + LocaleText(name);
        if (!UsableName(name)) problems_.push_back(named + ": the name is refused by the run");
        if (target.FlaggedForHoliday == 1) flagged_.emplace_back(named, name);
        CheckDisplayNames(named, name);
        bool any = false;
        for (const auto& screen : target.SwapScreens) {
            if (screen.Empty()) continue;
            any = true;
            CheckFlavours(named, screen.Text(), "");
            CheckNotItself(named, name, screen.Text());
        }
        if (!any) problems_.push_back(named + " is switched on and has no swap screens");
    }

    // The holiday database resolved for the year checked and the next.
    void ResolveYears() {
        for (uint16_t y : {year_, static_cast<uint16_t>(year_ + 1)}) {
            resolved_.push_back(ResolveHolidayDates(board_.holidays, y));
        }
    }

    // Holiday N, when it is switched on: its screens, where the run would put them, its week
    // and its dates.
    void CheckHoliday(uint16_t n) {
        const HolidayRecord record = GetHoliday(board_.holidays, n);
        if (record.OnOffSwitch != 1) return;
        const std::string holiday = LocaleText(record.HolidayName.Text());
        const std::string owner = "Holiday " + holiday;
        CheckFlavours(owner, record.ScreenTitle.Text(), holiday);
        for (const auto& [named, name] : flagged_) {
            CheckNotItself(named, name, record.ScreenTitle.Text());
        }
        if (record.HolidayType == kHolidayVariable && (record.Week < 1 || record.Week > 5)) {
            problems_.push_back(owner + ": week " + std::to_string(record.Week) +
                                " is not 1 to 5 (the run takes it as day " +
                                std::to_string(record.Day) + " of the month)");
        }
        if (record.HolidayType == kHolidayDefault || HasFridayThirteenthCode(record)) return;
        for (size_t k = 0; k < resolved_.size(); ++k) {
            if (GetHoliday(resolved_[k], n).Month == 0) {
                problems_.push_back(owner + " gets no date in " + std::to_string(year_ + k));
            }
        }
    }

    // The holidays without their screen (Graphic: without their graphic screen), one line.
    void TellHolidaysWithout(bool graphic) {
        const auto& without = holidaysWithout_[graphic];
        const std::string screen = graphic ? "graphic screen" : "screen";
        if (without.size() == 1) {
            problems_.push_back("Holiday " + without[0].first + ": the " + screen + " " +
                                without[0].second + " is not in " + where_ +
                                (graphic ? "" : ": the run passes the holiday over"));
        } else if (without.size() > 1) {
            std::string line = std::to_string(without.size()) + " switched-on holidays have no " +
                               screen + " in " + where_ +
                               (graphic ? ":" : ", so the run passes them over:");
            constexpr size_t kNamed = 3;
            for (size_t i = 0; i < without.size() && i < kNamed; ++i) {
                line += std::string(i == 0 ? " " : ", ") + without[i].first + " (" +
                        without[i].second + ")";
            }
            if (without.size() > kNamed) {
                line += " and " + std::to_string(without.size() - kNamed) + " more";
            }
            if (!graphic) {
                line +=
                    "; to switch on only the holidays whose screens are there: echo "
                    "'holidays with-screens' | jubilo-board -, or switch them off in "
                    "jubilo-manager (Edit Holiday Database)";
            }
            problems_.push_back(line);
        }
    }

    // The days of the two years with more holidays than flagged switched-on targets; with no
    // flagged target switched on, no day shows a holiday: one cause, one line.
    void CheckDaysShown() {
        int daysUnshown = 0;
        RunCalendar calendar{board_.holidays, {}};
        for (size_t k = 0; k < resolved_.size(); ++k) {
            CalendarDate date{static_cast<uint16_t>(year_ + k), 1, 1};
            while (date.Year == year_ + k) {
                const SwapperToday day{date.Year, date.Month, date.Day, DayOfWeek(date)};
                // The day as the run will hand its holidays out.
                const DayPlan plan = PlanDay(board_.list, HolidaysOfDay(calendar, day),
                                             ScreenLookupOf(index_), nullptr, PlanMode::Run);
                const int shown = static_cast<int>(plan.Holidays.size());
                if (plan.Handed < shown && flaggedOn_ == 0) {
                    ++daysUnshown;
                } else if (plan.Handed < shown) {
                    problems_.push_back(IsoDateText(day.Year, day.Month, day.Day) + ": " +
                                        std::to_string(shown) + " holidays and " +
                                        std::to_string(flaggedOn_) +
                                        " flagged switched-on targets: some holiday is not shown");
                }
                AddDays(date, 1);
            }
        }
        if (daysUnshown > 0) {
            std::string line = "No switched-on target is flagged for holidays, so no holiday is ";
            line += "shown on the " + std::to_string(daysUnshown) + " days of " +
                    std::to_string(year_) + " and " + std::to_string(year_ + 1) + " that have one ";
            line += "(flag a target for holidays in jubilo-manager's Edit Swap Database, or ";
            line += "switch the holidays off)";
            problems_.push_back(line);
        }
    }

    const Board& board_;
    const ConfigRecord& config_;
    const uint16_t year_;
    const bool tryExtract_;
    const std::string archive_;
    const std::string graphicType_;
    const std::string where_;
    std::vector<std::string> problems_;
    std::set<std::string> reported_;
    bool source_ = false;   // the screen folder is there
    bool display_ = false;  // the display folder is there
    std::string targetHost_;
    ScreenIndex index_;
    ScreenFetch fetch_;
    std::map<std::string, std::string> troubles_;           // FetchTrouble's, by screen name
    std::map<std::string, std::vector<FoundCodes>> codes_;  // other packages', by screen name
    std::set<std::string> codesTold_;
    std::vector<std::pair<std::string, std::string>> holidaysWithout_[2];  // [graphic]
    int flaggedOn_ = 0;
    std::vector<std::pair<std::string, std::string>> flagged_;  // named, name
    std::vector<HolidayArray> resolved_;                        // year_, year_ + 1
};

}  // namespace

std::vector<std::string> CheckBoard(const Board& board, uint16_t year, bool tryExtract) {
    return BoardCheck(board, year, tryExtract).Run();
}

namespace {

void ReportToStandardError(const std::string& text) {
    std::cerr << LocaleText(text) << "\n";
}

}  // namespace

int RunCheck() {
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    Board board;
    const BoardLoading loading = LoadBoard(BoardAccess::ReadOnly, ReadScreenLimits(), board);
    std::vector<std::string> problems;
    if (loading.result == BoardLoad::NoConfig) {
        problems.push_back(loading.line);
    } else if (loading.result == BoardLoad::NoSwapList) {
        problems.push_back(std::string(kSwapFileName) + " not found in this folder");
    } else if (loading.result != BoardLoad::Loaded) {
        std::cerr << loading.line << "\n";
        return loading.status;
    }
    if (!problems.empty()) {
        for (const std::string& line : problems) std::cout << line << "\n";
        return platform::kExitWorkUndone;
    }
    if (const std::string stop = RunWouldStop(board); !stop.empty()) problems.push_back(stop);
    if (!board.limits.error.empty()) {
        problems.push_back(board.limits.error + ": the run would stop and change nothing");
    }
    const platform::DosDate today = platform::GetDate();
    for (const std::string& line : CheckBoard(board, today.year, true)) problems.push_back(line);
    for (const std::string& line : problems) std::cout << line << "\n";
    if (problems.empty()) std::cout << "No problems found.\n";
    std::cout.flush();
    return problems.empty() ? platform::kExitDone : platform::kExitWorkUndone;
}
