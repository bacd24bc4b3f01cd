// The check of a whole board.
#include "swapper/check.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>

#include "common/messages.h"
#include "common/text.h"
#include "data/calendar.h"
#include "data/names.h"
#include "data/reports.h"
#include "platform/child.h"
#include "platform/clock.h"
#include "platform/cmdline.h"
#include "platform/cp437.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"
#include "platform/lock.h"
#include "swapper/preview.h"
#include "swapper/run.h"
#include "swapper/swap.h"

namespace {

constexpr const char* kExtractorProgram = "PKUNZIP.Exe";
constexpr int kExitProblems = 10;

constexpr char kHelp[] =
    "usage: swapper --check\n"
    "\n"
    "Checks the board in the current directory as the daily run would meet it and\n"
    "writes one line per problem: screens missing from the archive or the screen\n"
    "folder, names the run refuses, targets without a name or screens, folders that\n"
    "cannot be reached, an archive that is not a ZIP, no extractor, holidays without\n"
    "a date this year or next, and days with more holidays than flagged targets.\n"
    "Changes nothing. Exit status: 0 no problem found, 10 problems found.\n";

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = platform::AsciiUpper(c);
    return out;
}

std::string Utf8(const std::string& cp437) {
    std::string out;
    for (char c : cp437) out += platform::Cp437ToUtf8(static_cast<uint8_t>(c));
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

// The folder of a setting: resolved and there, else a problem line.
bool FolderThere(const std::string& what, const std::string& path,
                 std::vector<std::string>& problems, std::string& host) {
    const std::string folder = path.empty() ? std::string(".") : FolderPath(path);
    if (int err = platform::ResolveDosPath(folder, host); err != platform::kErrNone) {
        problems.push_back(Unreachable(what, path, err));
        return false;
    }
    if (const platform::EntryKind kind = platform::HostEntryKind(host);
        kind != platform::EntryKind::Folder) {
        problems.push_back(
            what + " " + path +
            (kind == platform::EntryKind::None ? " does not exist" : " is not a folder"));
        return false;
    }
    return true;
}

}  // namespace

bool ReadZipNames(const std::string& hostPath, std::vector<std::string>& names) {
    names.clear();
    if (platform::HostEntryKind(hostPath) != platform::EntryKind::File) return false;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 22) return false;
    // The end record: its signature in the last 22 + 65535 bytes (a comment may follow it).
    size_t end = bytes.size() - 22;
    const size_t stop = bytes.size() > 22 + 65535 ? bytes.size() - 22 - 65535 : 0;
    for (;; --end) {
        if (Le(bytes, end, 4) == 0x06054b50) break;
        if (end == stop) return false;
    }
    const uint32_t count = Le(bytes, end + 10, 2);
    const uint32_t size = Le(bytes, end + 12, 4);
    size_t at = Le(bytes, end + 16, 4);
    if (at + size > end) return false;
    for (uint32_t n = 0; n < count; ++n) {
        if (at + 46 > end || Le(bytes, at, 4) != 0x02014b50) return false;
        const size_t nameLength = Le(bytes, at + 28, 2);
        const size_t next = at + 46 + nameLength + Le(bytes, at + 30, 2) + Le(bytes, at + 32, 2);
        if (next > end) return false;
        names.emplace_back(bytes.begin() + static_cast<long>(at + 46),
                           bytes.begin() + static_cast<long>(at + 46 + nameLength));
        at = next;
    }
    return true;
}

std::vector<std::string> CheckBoard(const ConfigRecord& config, const SwapList& list,
                                    const HolidayArray& database, uint16_t year) {
    std::vector<std::string> problems;
    std::string sourceHost;
    std::string targetHost;
    const bool source =
        FolderThere("The screen folder", config.SourcePath.Text(), problems, sourceHost);
    FolderThere("The display folder", config.TargetPath.Text(), problems, targetHost);

    const std::string archive = config.ArchiveFile.Text();
    std::set<std::string> inArchive;  // the archive's entry names, in capitals
    bool archiveRead = false;
    if (!archive.empty()) {
        if (!UsableName(archive)) {
            problems.push_back("The archive name " + Utf8(archive) + " is refused by the run");
        } else if (source) {
            std::vector<std::string> names;
            if (!ReadZipNames(sourceHost + "/" + archive, names)) {
                std::string host;
                const bool there =
                    platform::ResolveDosPath(FolderPath(config.SourcePath.Text()) + archive,
                                             host) == platform::kErrNone &&
                    ReadZipNames(host, names);
                if (!there) {
                    problems.push_back("The archive " + FolderPath(config.SourcePath.Text()) +
                                       Utf8(archive) + " is missing or not a readable ZIP archive");
                }
                archiveRead = there;
            } else {
                archiveRead = true;
            }
            for (const std::string& name : names) {
                inArchive.insert(Upper(name.substr(name.find_last_of("/\\") + 1)));
            }
        }
        std::string path;
        std::vector<std::string> passedOver;
        if (platform::FindProgram(kExtractorProgram, path, &passedOver) != platform::kErrNone) {
            std::string why = "not found in the current folder, beside the swapper or on PATH";
            if (!passedOver.empty()) {
                why = "not a program this system can run:";
                for (const std::string& candidate : passedOver) why += " " + candidate;
            }
            problems.push_back("The extractor " + std::string(kExtractorProgram) + " " + why);
        }
    }

    // A screen is there when the archive holds it or the screen folder has it loose.
    std::set<std::string> reported;
    auto checkScreen = [&](const std::string& owner, const std::string& name, bool graphic) {
        if (!UsableName(name) || IsArchiveName(name, archive)) {
            problems.push_back(owner + ": the screen name " + Utf8(name) +
                               " is refused by the run");
            return;
        }
        if (!source || (!archive.empty() && !archiveRead)) return;
        if (inArchive.count(Upper(name)) != 0) return;
        std::string host;
        if (platform::ResolveDosPath(FolderPath(config.SourcePath.Text()) + name, host) ==
                platform::kErrNone &&
            platform::HostEntryKind(host) == platform::EntryKind::File) {
            return;
        }
        const std::string line =
            owner + ": the " + (graphic ? "graphic " : "") + "screen " + Utf8(name) +
            " is not in " +
            (archive.empty() ? "the screen folder" : "the archive or the screen folder");
        if (reported.insert(line).second) problems.push_back(line);
    };
    const std::string graphicType = config.GraphicFileType.Text();
    auto checkFlavours = [&](const std::string& owner, const std::string& name) {
        checkScreen(owner, name, false);
        if (config.GraphicSupport == 1 && ScreenExtension(name) != graphicType &&
            UsableName(name)) {
            checkScreen(owner, ScreenStem(name) + graphicType, true);
        }
    };

    int flaggedOn = 0;
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        const SwapTarget& target = list[i];
        if (target.OnOffSwitch != 1) continue;
        if (target.FlaggedForHoliday == 1) ++flaggedOn;
        const std::string owner = "Target #" + std::to_string(i + 1);
        const std::string name = target.TargetFileName.Text();
        if (name.empty()) {
            problems.push_back(owner + " is switched on and has no name");
            continue;
        }
        const std::string named = owner + " " + Utf8(name);
        if (!UsableName(name)) problems.push_back(named + ": the name is refused by the run");
        bool any = false;
        for (const auto& screen : target.SwapScreens) {
            if (screen.Empty()) continue;
            any = true;
            checkFlavours(named, screen.Text());
        }
        if (!any) problems.push_back(named + " is switched on and has no swap screens");
    }

    const uint16_t savedYear = CurrentYear;
    std::vector<HolidayArray> resolved;
    for (uint16_t y : {year, static_cast<uint16_t>(year + 1)}) {
        HolidayArray copy = database;
        CurrentYear = y;
        if (copy.count > 0) ResolveHolidayDates(copy);
        resolved.push_back(std::move(copy));
    }
    CurrentYear = savedYear;
    for (uint16_t n = 1; n <= database.count; ++n) {
        const HolidayRecord record = GetHoliday(database, n);
        if (record.OnOffSwitch != 1) continue;
        const std::string owner = "Holiday " + Utf8(record.HolidayName.Text());
        checkFlavours(owner, record.ScreenTitle.Text());
        if (record.HolidayType == kHolidayVariable && (record.Week < 1 || record.Week > 5)) {
            problems.push_back(owner + ": week " + std::to_string(record.Week) +
                               " is not 1 to 5 (the run takes it as day " +
                               std::to_string(record.Day) + " of the month)");
        }
        if (record.HolidayType == kHolidayDefault || HasFridayThirteenthCode(record)) continue;
        for (size_t k = 0; k < resolved.size(); ++k) {
            if (GetHoliday(resolved[k], n).Month == 0) {
                problems.push_back(owner + " gets no date in " + std::to_string(year + k));
            }
        }
    }
    for (size_t k = 0; k < resolved.size(); ++k) {
        CalendarDate date{static_cast<uint16_t>(year + k), 1, 1};
        while (date.Year == year + k) {
            const SwapperToday day{date.Year, date.Month, date.Day, DayOfWeek(date)};
            const TodaysHolidayList on = HolidaysOn(resolved[k], day);
            if (on.Count > flaggedOn) {
                char iso[32];
                std::snprintf(iso, sizeof iso, "%04u-%02u-%02u", day.Year, day.Month, day.Day);
                problems.push_back(std::string(iso) + ": " + std::to_string(on.Count) +
                                   " holidays and " + std::to_string(flaggedOn) +
                                   " flagged switched-on targets: some holiday is not shown");
            }
            AddDays(date, 1);
        }
    }
    return problems;
}

namespace {

void ReportToStandardError(const std::string& text) {
    std::cerr << Utf8(text) << "\n";
}

}  // namespace

int RunCheck(int argc, char** argv) {
    platform::AnswerHelpAndVersion(argc, argv, "swapper", kHelp);
    if (argc > 2) {
        std::cerr << "swapper: --check takes no other argument\nusage: swapper --check\n";
        return platform::kExitUsage;
    }
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    std::vector<std::string> problems;
    for (const char* name : {kConfigFileName, kSwapFileName}) {
        if (!FileExists(name)) problems.push_back(std::string(name) + " not found in this folder");
    }
    if (!problems.empty()) {
        for (const std::string& line : problems) std::cout << line << "\n";
        return kExitProblems;
    }
    ConfigRecord config;
    SwapList list{};
    HolidayArray database;
    bool haveHolidays = false;
    if (!ReadBoard(config, list, database, haveHolidays)) return 12;
    bool flagged = false;
    for (const SwapTarget& target : list) {
        flagged = flagged || (target.OnOffSwitch == 1 && target.FlaggedForHoliday == 1);
    }
    if (!haveHolidays && flagged) {
        problems.push_back(
            "No holidays for the flagged targets: the run would stop and swap nothing");
    }
    const platform::DosDate today = platform::GetDate();
    for (const std::string& line : CheckBoard(config, list, database, today.year)) {
        problems.push_back(line);
    }
    for (const std::string& line : problems) std::cout << line << "\n";
    if (problems.empty()) std::cout << "No problems found.\n";
    std::cout.flush();
    return problems.empty() ? 0 : kExitProblems;
}
