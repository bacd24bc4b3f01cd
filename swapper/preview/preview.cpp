// The preview of the coming days: its text and rows, and the command itself.
#include "swapper/preview/preview.h"

#include <iostream>
#include <utility>

#include "codec/text.h"
#include "data/calendar.h"
#include "data/reports.h"
#include "data/screens.h"
#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/picture.h"
#include "swapper/board.h"
#include "swapper/lastrun.h"
#include "swapper/preview/preview_html.h"
#include "swapper/screens/fetch.h"
#include "swapper/screens/picture.h"

namespace {

// The private folder in the system's temporary folder that the extractor writes into.
constexpr const char* kPreviewFolderPrefix = "jubilo-preview-";

// The text, the rows and the reports on standard error all take their names through here, in the
// locale's character set and with control characters as blanks.
std::string LocaleText(const std::string& cp437) {
    return DataFileText(cp437, false);
}

// Puts the gap between parts, not after the last: three names give two gaps, and no names give an
// empty text.
std::string Join(const std::vector<std::string>& parts, const std::string& gap) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : gap) + part;
    return out;
}

// Pads on the right and leaves text that fills the column whole, with one blank after it, so two
// columns never run together.
std::string Pad(const std::string& text, size_t width) {
    // Width in characters: the UTF-8 continuation bytes take no column.
    size_t columns = 0;
    for (char c : text) columns += (static_cast<uint8_t>(c) & 0xC0) == 0x80 ? 0 : 1;
    return columns >= width ? text + " " : text + std::string(width - columns, ' ');
}

// The entry is counted from 1, as people read it: the last of five is "5 of 5".
std::string OfCount(int entry, int count) {
    return std::to_string(entry) + " of " + std::to_string(count);
}

// A target's line of a day in the text.
std::string TextLine(const PreviewRow& row) {
    std::string out = "  " + Pad(LocaleText(row.name), 9);
    // Null when the row has no single screen to show, such as a random target whose draw is still
    // open. The holiday and sequential cases use the pointer without a test, so their rows have to
    // come with exactly one screen.
    const RowScreen* screen = row.OneScreen() ? &row.screens.front() : nullptr;
    switch (row.kind) {
        case PlanKind::Holiday:
            out += Pad(LocaleText(screen->name), 13) + "holiday: " + LocaleText(row.holiday);
            break;
        case PlanKind::Sequential:
            out += Pad(LocaleText(screen->name), 13) + "in turn, " + OfCount(row.entry, row.count);
            break;
        case PlanKind::Random:
            // With a single screen the row tells which entry it is; without one, just how many
            // there are to draw from.
            if (screen != nullptr) {
                out += Pad(LocaleText(screen->name), 13) + "at random, " +
                       OfCount(row.entry, row.count);
            } else {
                out += Pad("one of " + std::to_string(row.count), 13) + "at random";
            }
            break;
        case PlanKind::None:
            out += Pad("(no screen)", 13) + "its display files are removed";
            break;
    }
    // These remarks belong to one screen. For an open draw, the missing screens and siblings are
    // told once, in the target's line at the top of the text.
    if (screen != nullptr) {
        if (!screen->named.empty()) out += "; named " + LocaleText(screen->named);
        if (!screen->sibling.empty()) out += "; also " + LocaleText(screen->sibling);
        if (screen->missing) {
            out += screen->foreign ? " (not there in this board's types: it keeps its old "
                                     "display files)"
                                   : " (not there: it keeps its old display files)";
        }
    }
    // A name the run refuses, or a screen it looks for in vain, shows as it is.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The line break is added after the blanks are trimmed, since the loop would otherwise find it
    // at the end and trim nothing.
    return out + "\n";
}

// A random target's screens in the text: each as the board takes it, or not there.
std::string RandomTargetLine(const PreviewRow& row) {
    std::vector<std::string> shown;
    for (const RowScreen& screen : row.screens) {
        // The table already holds the name to show, found or not, so no lookup is made here; the
        // sibling is shown just for a screen that is there.
        shown.push_back(
            screen.missing
                ? LocaleText(screen.name) + " (not there)"
                : LocaleText(screen.name) +
                      (screen.sibling.empty() ? "" : " (also " + LocaleText(screen.sibling) + ")"));
    }
    // The count comes from the row and is not the number of names printed behind it.
    return "  " + Pad(LocaleText(row.name), 9) + "one of " + std::to_string(row.count) + ": " +
           Join(shown, " ") + "\n";
}

// A target's row of a day in the tab-separated rows, after the day's columns (Lead).
std::string TsvLine(const std::string& lead, const PreviewRow& row) {
    // Holds for a sequential row, and the tests below replace it for the other three kinds; a kind
    // added to PlanKind needs its own test here.
    std::string kind = "sequential";
    if (row.kind == PlanKind::Holiday) kind = "holiday";
    if (row.kind == PlanKind::None) kind = "none";
    if (row.kind == PlanKind::Random) kind = "random";
    std::string screen;
    std::string note;
    if (row.OneScreen()) {
        const RowScreen& one = row.screens.front();
        screen = LocaleText(one.name);
        std::vector<std::string> notes;
        if (one.missing) notes.push_back("not there");
        if (!one.named.empty()) notes.push_back("named " + LocaleText(one.named));
        if (!one.sibling.empty()) notes.push_back("also " + LocaleText(one.sibling));
        note = Join(notes, "; ");
    } else {
        // Lists the candidates of an open draw. A row with no screens at all comes this way too,
        // and both its fields stay empty.
        std::vector<std::string> screens;
        std::vector<std::string> missing;
        for (const RowScreen& each : row.screens) {
            screens.push_back(LocaleText(each.name));
            // A missing screen is named twice: A there and B not give the screen field "A,B" and
            // the note "not there: B".
            if (each.missing) missing.push_back(LocaleText(each.name));
        }
        screen = Join(screens, ",");
        if (!missing.empty()) note = "not there: " + Join(missing, ",");
    }
    // The day's part has two tabs and this adds four, which makes the seven fields of the header.
    // The names hold no tabs, as LocaleText has made them blanks.
    return lead + "\t" + LocaleText(row.name) + "\t" + kind + "\t" + screen + "\t" + note + "\n";
}

}  // namespace

// Works from the table alone, with the screens already looked up, so it needs neither the swap
// list nor the board's files.
std::string PreviewText(const PreviewTable& table) {
    std::string out;
    // The first day may be read only if there is one; an empty table gets no heading.
    if (!table.days.empty()) {
        const PreviewDayRows& first = table.days.front();
        out += "Preview of " + std::to_string(table.days.size()) +
               (table.days.size() == 1 ? " day" : " days") + " from " +
               DayName(first.date.DayOfWeek) + " " + IsoDate(first.date) + "\n";
        // Today can only be the first day of a preview, so the other days need no look.
        if (first.done) out += std::string(kTodaysRunDone) + "\n";
    }
    for (size_t n = 0; n < table.randomTargets.size(); ++n) {
        // Written with the first random target, so without any the section is left out, heading
        // and all.
        if (n == 0) out += "\nRandom targets draw one of their screens each day:\n";
        out += RandomTargetLine(table.randomTargets[n]);
    }
    for (const PreviewDayRows& day : table.days) {
        out += "\n" + IsoDate(day.date) + "  " + Pad(DayName(day.date.DayOfWeek), 10) +
               HolidayColumn(day, false) + "\n";
        for (const PreviewRow& row : day.targets) out += TextLine(row);
        // Keeps a day without targets from ending after its date line.
        if (day.targets.empty()) out += "  (no switched-on target)\n";
    }
    return out;
}

std::string PreviewTsv(const PreviewTable& table) {
    std::string out = "date\tweekday\tholidays\ttarget\tkind\tscreen\tnote\n";
    for (const PreviewDayRows& day : table.days) {
        std::vector<std::string> holidays;
        for (const RowHoliday& holiday : day.holidays) {
            // A holiday passed over stays in its place in the list and is marked. One that no
            // target gets has no mark here, unlike in the text.
            holidays.push_back(
                LocaleText(holiday.name) +
                (holiday.fate == RowHoliday::Fate::PassedOver ? " (passed over)" : ""));
        }
        const std::string lead =
            IsoDate(day.date) + "\t" + DayName(day.date.DayOfWeek) + "\t" + Join(holidays, "; ");
        for (const PreviewRow& row : day.targets) out += TsvLine(lead, row);
        // A day without targets still gives one row, its last four fields empty, so a script sees
        // every day of the preview.
        if (day.targets.empty()) out += lead + "\t\t\t\t\n";
    }
    return out;
}

// For callers that hold the planned days and not the table: PreviewRows looks the screens up, and
// the version above does the writing.
std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup) {
    return PreviewText(PreviewRows(days, list, lookup));
}

std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list,
                       const ScreenLookup& lookup) {
    return PreviewTsv(PreviewRows(days, list, lookup));
}

namespace {

// What --preview is asked for.
struct PreviewRequest {
    // Read from the clock once and carried along, so a command running over midnight keeps to one
    // idea of today.
    SwapperToday today;
    SwapperToday from;
    int days = kDefaultPreviewDays;
    // Either "text", "tsv" or "html"; RenderPreview writes text for a value that is neither of the
    // other two.
    std::string format = "text";
    std::string output;  // empty: standard output
};

// The command's values (each checked as the command line was read), the first day today or
// later, within ten years.
PreviewRequest PreviewRequestOf(const SwapperCommand& command) {
    PreviewRequest request;
    const platform::DosDate now = platform::GetDate();
    request.today = SwapperToday{now.year, now.month, now.day, now.dayOfWeek};
    // The default for the first day. It has to be set before --from is read, which then replaces
    // it.
    request.from = request.today;
    // The result is not looked at, because the value was checked with the command line.
    if (const std::string* from = command.Value("--from")) ParseIsoDate(*from, request.from);
    // Relies on that same check: std::stoi throws on a value that is no number or does not fit an
    // int.
    if (const std::string* days = command.Value("--days")) request.days = std::stoi(*days);
    if (const std::string* format = command.Value("--format")) request.format = *format;
    if (const std::string* output = command.Value("--output")) request.output = *output;
    const SwapperToday& from = request.from;
    const SwapperToday& today = request.today;
    // A count of days, negative for a day in the past: yesterday gives -1, today 0, tomorrow 1.
    const int64_t ahead = DayNumber(CalendarDate{from.Year, from.Month, from.Day}) -
                          DayNumber(CalendarDate{today.Year, today.Month, today.Day});
    if (ahead < 0) {
        RefuseCommand(SwapperMode::Preview, "--from " + IsoDate(from) + ": a day before today (" +
                                                IsoDate(today) + "), whose run is not known");
    }
    if (ahead > kMaxDaysAhead) {
        RefuseCommand(SwapperMode::Preview,
                      "--from " + IsoDate(from) + ": more than ten years after today");
    }
    return request;
}

// Reports may quote names from the data files, so they are converted and cleared of control
// characters before they reach the terminal.
void ReportToStandardError(const std::string& text) {
    std::cerr << LocaleText(text) << "\n";
}

// The board, read-only. 0, or the exit status with its line written.
int LoadPreviewBoard(Board& board) {
    // Comes before LoadBoard, so that reports made while loading already go to standard error and
    // not among the preview's own output.
    SetDataReports(DataReports{ReportToStandardError, nullptr});
    const BoardLoading loading = LoadBoard(BoardAccess::ReadOnly, ReadScreenLimits(), board);
    // Has its own wording, as for a preview a missing swap list means there is nothing to show.
    // The other failures print the line that came with the result.
    if (loading.result == BoardLoad::NoSwapList) {
        std::cerr << kSwapFileName << " not found in this folder: nothing to preview.\n";
        return loading.status;
    }
    if (loading.result != BoardLoad::Loaded) {
        std::cerr << loading.line << "\n";
        return loading.status;
    }
    // Asked once the board is loaded, since it depends on the targets' flags and the holiday
    // database. Showing a plan would mislead when the run would change nothing.
    if (const std::string stop = RunWouldStop(board); !stop.empty()) {
        std::cerr << stop << "\n";
        return platform::kExitWorkUndone;
    }
    return platform::kExitDone;
}

// What the page's head says of Board.
PageHead PageHeadOf(const Board& board) {
    const ConfigRecord& config = board.config;
    PageHead head;
    head.board = Trim(config.BBSName.Text());
    head.sysop = Trim(config.SysopName.Text());
    head.ansiType = config.AnsiFileType.Text();
    head.asciiType = config.AsciiFileType.Text();
    head.graphicType = config.GraphicFileType.Text();
    // Just the value 1 counts as switched on; any other number in the configuration counts as off.
    head.graphics = config.GraphicSupport == 1;
    head.displayFolder = config.TargetPath.Text();
    // The flag and the date are set together: if no last run can be read, both keep their
    // defaults, and the date must not be used. The weekday is worked out, as a CalendarDate
    // carries none.
    if (CalendarDate last; ReadLastRun(last)) {
        head.ran = true;
        head.lastRun = SwapperToday{last.Year, last.Month, last.Day, DayOfWeek(last)};
    }
    return head;
}

// The page of the preview, each screen fetched as the daily run would fetch it and drawn.
std::string PagePreview(const Board& board, const std::vector<PreviewDay>& preview,
                        const ScreenLookup& lookup) {
    // A signal that ends the command ends the extractor too and removes its folder.
    platform::InstallSignalCleanup();
    // Shared by all pictures of the page and held by reference in the function below, so it must
    // stay open until PreviewHtml is done.
    ScreenFetch fetch = QuietTemporaryFetch(kPreviewFolderPrefix);
    const PageHead head = PageHeadOf(board);
    const std::string page =
        PreviewHtml(preview, board.list, lookup, head, [&](const std::string& name) {
            PagePicture picture;
            std::string bytes;
            // When the screen cannot be read, the picture has neither SAUCE details nor an image,
            // and trouble says why; the page is still made.
            if (ReadFetchedScreen(board.config, fetch, name, bytes, picture.trouble)) {
                // SAUCE is the record with title and author at the end of an ANSI art file. It has
                // to be read before the bytes are moved into ScreenPicture, after which they are
                // gone.
                const SauceInfo sauce = ReadSauce(bytes);
                picture.hasSauce = sauce.present;
                picture.sauce = sauce.text;
                ScreenPicture(std::move(bytes), name, board, picture.png, picture.trouble);
            }
            // Stands outside the test above, so a graphic version is named even if the screen
            // itself could not be read. The lookup is asked only when there is a name for such a
            // version.
            if (std::string graphic; GraphicFlavourOf(board.config, name, graphic) &&
                                     lookup(graphic).state == ScreenState::There) {
                picture.graphic = graphic;
            }
            return picture;
        });
    // Comes after the page is complete, as no screen can be fetched from here on.
    EndFetch(fetch);
    return page;
}

// The preview in the format asked for.
std::string RenderPreview(const PreviewRequest& request, const Board& board,
                          const std::vector<PreviewDay>& preview, const ScreenLookup& lookup) {
    // The page needs the pictures and builds from the planned days itself; text and rows share one
    // table, so they show the same screens.
    if (request.format == "html") return PagePreview(board, preview, lookup);
    const PreviewTable table = PreviewRows(preview, board.list, lookup);
    return request.format == "tsv" ? PreviewTsv(table) : PreviewText(table);
}

}  // namespace

int RunPreview(const SwapperCommand& command) {
    const PreviewRequest request = PreviewRequestOf(command);
    // Tried before the board is loaded, so a missing library is reported without touching the data
    // files, and only for the format that needs it.
    if (std::string why; request.format == "html" && !platform::PictureLibraryLoads(why)) {
        std::cerr << why << "\n";
        return platform::kExitWorkUndone;
    }
    Board board;
    // The reason has already been written to standard error, so the status is just passed on.
    if (const int status = LoadPreviewBoard(board); status != platform::kExitDone) return status;
    ScreenIndex screens = IndexScreens(board.config);
    const ScreenLookup lookup = ScreenLookupOf(screens);
    const CalendarDate today{request.today.Year, request.today.Month, request.today.Day};
    // Today goes in beside the first day wanted, with whether its run is done, because the
    // rotations are counted from the next run and not from the preview's first day.
    const std::vector<PreviewDay> preview =
        PreviewDays(board.list, board.holidays, lookup, request.today, TodaysRunDone(today),
                    request.from, request.days);
    // The whole preview is made in memory before any output, so a failure up to here leaves an
    // existing output file as it was.
    const std::string text = RenderPreview(request, board, preview, lookup);
    if (!request.output.empty()) {
        if (const std::string trouble = WriteOutputFile(request.output, text); !trouble.empty()) {
            std::cerr << trouble << "\n";
            return platform::kExitWorkUndone;
        }
        return platform::kExitDone;
    }
    std::cout << text;
    // Errors of buffered output may come up only now, so the flush has to stand before the stream
    // is tested for the exit status.
    std::cout.flush();
    return std::cout ? platform::kExitDone : platform::kExitUnwritten;
}
