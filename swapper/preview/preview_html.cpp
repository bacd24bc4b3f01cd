// The preview page.
#include "swapper/preview/preview_html.h"

#include <algorithm>
#include <map>

#include "data/calendar.h"
#include "data/paths.h"
#include "platform/picture.h"

namespace {

// The pictures of the rows: half their size, so that a screen's lines can be read, and of
// them the top rows of text, so that ten days fit in about one window.
constexpr int kThumbnailDivisor = 2;
// Counted in text rows of the unscaled picture, not in pixels; Shot turns rows and divisor into a
// height.
constexpr int kThumbnailRows = 6;
// The small pictures of a random target's screens in its column's head (an eighth) and of
// the calendar (a twelfth, three side by side in a day's cell): the first screenful.
constexpr int kPoolDivisor = 8;
// A picture of 640 by 400 pixels comes to 53 by 33 here, the size .word gives its boxes, so both
// line up in a day's cell. Change the two together.
constexpr int kMonthDivisor = 12;
constexpr int kMiniRows = 25;

// The full views work without a script: .full hides them until the page's fragment names one, when
// :target lays it over the window. Small pictures are elements with a background, so an element
// lower than its background-size crops the picture instead of squeezing it.
constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1em;background:#fff;color:#111}\n"
    "h1{margin:0 0 .2em}\n"
    "h2{margin:.8em 0 .3em;font-size:1.2em}\n"
    "header p{margin:.15em 0}\n"
    "table{border-collapse:collapse}\n"
    "th,td{border:1px solid #999;padding:4px 6px;text-align:left;vertical-align:top}\n"
    "th{background:#eee}\n"
    "td.day{white-space:nowrap}\n"
    // A day with holidays, in the rows and in the calendar.
    "tr.holiday>td,td.holiday{background:#fbe3a6}\n"
    ".files{font-weight:normal;font-size:.85em;color:#444}\n"
    ".shot{display:block;background-repeat:no-repeat;border:1px solid #444;margin:2px 0}\n"
    ".mini{display:inline-block;vertical-align:top;margin:1px}\n"
    ".pool{display:flex;flex-wrap:wrap;gap:6px;font-weight:normal;font-size:.8em}\n"
    ".cap{font-size:.9em}\n"
    ".pool .mini{display:block}\n"
    // Each of the pool's screens as wide as its picture or its name, so that three of them
    // sit side by side in a column.
    ".pool>div{width:min-content}\n"
    ".word{width:53px;height:33px;box-sizing:border-box;border:1px solid #999;font-size:.65em;"
    "line-height:1.2;text-align:center;overflow:hidden;color:#444;background:#f8f8f8}\n"
    ".rnd{outline:2px dashed #36c;outline-offset:-2px}\n"
    ".pick{display:inline-block;min-width:1.3em;text-align:center;border:1px solid #36c;"
    "border-radius:3px;margin:0 1px;text-decoration:none}\n"
    ".pick.gone{border-color:#a00;color:#a00;text-decoration:line-through}\n"
    "table.month{width:100%;table-layout:fixed}\n"
    "table.month td{height:3em;padding:2px 3px}\n"
    "table.month .shot{margin:1px}\n"
    "table.month td.out{background:#f2f2f2}\n"
    ".date{font-weight:bold;text-decoration:none;color:#111}\n"
    ".hol{font-size:.85em}\n"
    ".note{color:#a00}\n"
    ".legend{font-size:.85em;color:#444}\n"
    ".full{display:none}\n"
    ".full:target{display:block;position:fixed;top:0;left:0;right:0;bottom:0;overflow:auto;"
    "background:rgba(0,0,0,.95);color:#fff;padding:1em}\n"
    ".full a{color:#fff}\n"
    ".full p{margin:.2em 0}\n"
    ".full .shot{border:0;margin-top:.5em}\n";

// The pictures of the page, each made once, by screen name, numbered in the order they are
// first shown.
struct Gallery {
    struct Entry {
        int id = 0;  // 0: no picture
        int width = 0;
        int height = 0;
        PagePicture picture;
    };
    // A map, because its entries stay where they are when others are added: Of hands out
    // references that callers keep while more screens are looked up.
    std::map<std::string, Entry> byName;
    std::vector<std::string> shown;  // the names with a picture, by number
    // Kept by reference, so the function given must outlive the gallery.
    const PictureOf& pictureOf;

    explicit Gallery(const PictureOf& of) : pictureOf(of) {}

    // Looks the name up first and asks pictureOf on the first request. A failure is kept as well,
    // so a screen that cannot be shown is not tried again for every day it appears on.
    const Entry& Of(const std::string& name) {
        auto found = byName.find(name);
        if (found != byName.end()) return found->second;
        Entry entry;
        entry.picture = pictureOf(name);
        // An entry counts as a picture when there are bytes and PngSize can read their size; width
        // and height are filled in by the same call.
        if (!entry.picture.png.empty() &&
            platform::PngSize(entry.picture.png, entry.width, entry.height)) {
            shown.push_back(name);
            // Taken after the push, so numbers start at 1 and 0 stays free for "no picture": the
            // first name shown gets 1 and sits at shown[0].
            entry.id = static_cast<int>(shown.size());
        } else {
            // Unreadable bytes are dropped and a reason is made sure of, since NameWithTrouble
            // prints the reason for every entry with number 0.
            entry.picture.png.clear();
            if (entry.picture.trouble.empty()) entry.picture.trouble = "no picture";
        }
        return byName.emplace(name, std::move(entry)).first->second;
    }
};

// Converts first and escapes last, so the result can go straight into text or a quoted attribute.
// Don't escape it again: an ampersand would then show as its entity.
std::string Utf8(const std::string& cp437) {
    return HtmlEscape(DataFileText(cp437, true));
}

std::string Px(int n) {
    return std::to_string(n) + "px";
}

// The picture of Entry as an element of class Classes linking to Href: Divisor times
// smaller, and of it no more than Rows rows of text (0: all of them).
std::string Shot(const Gallery::Entry& entry, const std::string& classes, const std::string& href,
                 const std::string& label, int divisor, int rows) {
    // Integer division would make a picture narrower than the divisor 0 wide; at least one pixel
    // is kept. 640 pixels give 320 at divisor 2 and 80 at divisor 8.
    const int width = std::max(1, entry.width / divisor);
    const int height = std::max(1, entry.height / divisor);
    // Multiplies before dividing, so rounding happens once: 6 rows at divisor 2 are three times
    // kPictureRowPixels. The smaller value wins, so a short picture gets no empty space below it.
    const int shown = rows > 0 ? std::min(height, rows * kPictureRowPixels / divisor) : height;
    const std::string id = std::to_string(entry.id);
    // The picture itself comes from the class p and number, whose rule PreviewHtml writes into the
    // style sheet; an entry numbered 0 has no such rule, so callers check the number first. Label
    // and href go in as they are and must already be escaped. The background size uses the full
    // height and the element the shown height, which leaves the top rows visible.
    return "<a class=\"shot " + classes + " p" + id + "\" href=\"" + href +
           "\" role=\"img\" aria-label=\"" + label + "\" title=\"" + label + "\" style=\"width:" +
           Px(width) + ";height:" + Px(shown) + ";background-size:" + Px(width) + " " +
           Px(height) + "\"></a>";
}

// Must match the id PreviewHtml gives the full view, a v and the same number.
std::string View(int id) {
    return "#v" + std::to_string(id);
}

std::string OfCount(int entry, int count) {
    return std::to_string(entry) + " of " + std::to_string(count);
}

// The name of a screen with why there is no picture of it, or just its name.
std::string NameWithTrouble(const RowScreen& screen, const Gallery::Entry* entry) {
    // Tested before entry is touched: for a missing screen Page::Screen returns a null entry.
    if (screen.missing) {
        return Utf8(screen.name) + " <span class=\"note\">(not there" +
               (screen.foreign ? std::string(" in this board's types") : "") + ")</span>";
    }
    if (entry->id == 0) {
        return Utf8(screen.name) + " <span class=\"note\">(cannot be shown: " +
               HtmlEscape(DataFileText(entry->picture.trouble, true)) + ")</span>";
    }
    return Utf8(screen.name);
}

std::string FlavourLines(const RowScreen& screen) {
    std::string lines;
    if (!screen.named.empty()) lines += "<div>named " + Utf8(screen.named) + "</div>\n";
    if (!screen.sibling.empty()) lines += "<div>also " + Utf8(screen.sibling) + "</div>\n";
    return lines;
}

// The display files a target named Name is given for Screen: its name and the type of each
// flavour written (the screen's, its sibling's, its graphic one's).
std::vector<std::string> DisplayFilesOf(const std::string& name, const RowScreen& screen,
                                        const std::string& graphic) {
    // Target name and extension joined by a dot, up to three names. Two flavours with the same
    // extension give the same name twice here; AddOnce drops the repeat when the names are noted.
    std::vector<std::string> files{name + "." + ScreenExtension(screen.name)};
    if (!screen.sibling.empty()) files.push_back(name + "." + ScreenExtension(screen.sibling));
    if (!graphic.empty()) files.push_back(name + "." + ScreenExtension(graphic));
    return files;
}

// Keeps the order in which names first came, which is the order the page prints them in.
void AddOnce(std::vector<std::string>& to, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (std::find(to.begin(), to.end(), item) == to.end()) to.push_back(item);
    }
}

std::string ListOf(const std::vector<std::string>& files, const std::string& folder) {
    std::string out;
    // Folder and file are joined without a separator, so the folder must bring its own: "a/" and
    // "b.ans" give "a/b.ans". Both are raw text, converted and escaped together.
    for (const std::string& file : files) out += (out.empty() ? "" : ", ") + Utf8(folder + file);
    return out;
}

// The page being made: the pictures, and the display files each screen and each target is
// written as.
struct Page {
    // The gallery and the two maps below fill up as a side effect of making cells through Screen.
    // Whatever prints them, the column heads, the style rules and the full views, has to be made
    // after the cells.
    Gallery gallery;
    const PageHead& head;
    // Keyed by the raw screen name, the same key the gallery uses, so ViewFacts can look up both
    // with one name.
    std::map<std::string, std::vector<std::string>> filesOfScreen;
    // Keyed by the target's number, which also ties a row to its column.
    std::map<int, std::vector<std::string>> filesOfTarget;

    Page(const PictureOf& of, const PageHead& h) : gallery(of), head(h) {}

    // Screen of target Row as it is shown: its entry in the gallery (none when it is not
    // there), the display files it is written as noted.
    const Gallery::Entry* Screen(const PreviewRow& row, const RowScreen& screen) {
        // The gallery is not asked for a missing screen, and no display files are noted for it.
        if (screen.missing) return nullptr;
        const Gallery::Entry& entry = gallery.Of(screen.name);
        // Noted even when the picture could not be made: a screen that cannot be drawn on the page
        // is still listed with its files.
        const std::vector<std::string> files =
            DisplayFilesOf(row.name, screen, entry.picture.graphic);
        AddOnce(filesOfScreen[screen.name], files);
        AddOnce(filesOfTarget[row.target], files);
        return &entry;
    }
};

// A random target's screens in its column's head: each once, small, opening at full size.
std::string PoolOf(const PreviewRow& pool, Page& page) {
    std::string out = "<div class=\"files\">at random, one of " + std::to_string(pool.count) +
                      ":</div>\n<div class=\"pool\">";
    // Numbers count from 1 in the order of the row's screens. MarksOf numbers the same way, so a
    // mark in a day's cell can be matched with the picture in the column's head.
    for (size_t n = 0; n < pool.screens.size(); ++n) {
        const RowScreen& screen = pool.screens[n];
        const Gallery::Entry* entry = page.Screen(pool, screen);
        const std::string number = std::to_string(n + 1) + " ";
        out += "<div>";
        // A screen without a picture keeps its place, number and name, with the reason behind the
        // name; skipping it would shift the numbers after it.
        if (entry != nullptr && entry->id != 0) {
            out += Shot(*entry, "mini", View(entry->id), Utf8(screen.name), kPoolDivisor,
                        kMiniRows);
        }
        out += number + NameWithTrouble(screen, entry) + "</div>";
    }
    return out + "</div>\n";
}

// A random target's day, its draw not made: a mark for each of its screens, linking to it.
std::string MarksOf(const PreviewRow& row, Page& page) {
    std::string out = "<div>at random, one of " + std::to_string(row.count) + ":";
    for (size_t n = 0; n < row.screens.size(); ++n) {
        const RowScreen& screen = row.screens[n];
        const Gallery::Entry* entry = page.Screen(row, screen);
        const std::string number = std::to_string(n + 1);
        // With a picture the mark opens the full view; otherwise it is a struck-out span, as there
        // is no view to link to.
        if (entry != nullptr && entry->id != 0) {
            out += " <a class=\"pick\" href=\"" + View(entry->id) + "\" title=\"" +
                   Utf8(screen.name) + "\">" + number + "</a>";
        } else {
            out += " <span class=\"pick gone\" title=\"" + Utf8(screen.name) +
                   (screen.missing ? ": not there" : ": cannot be shown") + "\">" + number +
                   "</span>";
        }
    }
    return out + "</div>\n";
}

// The day's one screen of a target: its picture's top, its name and how it was chosen.
std::string OneScreenCell(const PreviewRow& row, const std::string& how, Page& page) {
    // Needs at least one screen in the row; front of an empty list is undefined.
    const RowScreen& screen = row.screens.front();
    const Gallery::Entry* entry = page.Screen(row, screen);
    std::string cell;
    if (entry != nullptr && entry->id != 0) {
        cell += Shot(*entry, "thumb", View(entry->id), Utf8(screen.name), kThumbnailDivisor,
                     kThumbnailRows);
    }
    // How is inserted as markup, so callers escape names in it, as TargetCell does with the
    // holiday's.
    cell += "<div class=\"cap\">" + NameWithTrouble(screen, entry) + ", " + how + "</div>\n" +
            FlavourLines(screen);
    if (row.KeepsOldFiles()) {
        cell += "<div class=\"note\">not there: it keeps its old display files</div>\n";
    }
    return cell;
}

std::string TargetCell(const PreviewRow& row, Page& page) {
    switch (row.kind) {
        case PlanKind::Holiday:
            return OneScreenCell(row, "holiday: " + Utf8(row.holiday), page);
        case PlanKind::Sequential:
            return OneScreenCell(row, "in turn, " + OfCount(row.entry, row.count), page);
        case PlanKind::Random:
            // A random row may already be down to one screen and is then shown like a turn, with
            // its place in the list; otherwise its screens are listed as marks.
            if (row.OneScreen()) {
                return OneScreenCell(row, "at random, " + OfCount(row.entry, row.count), page);
            }
            return MarksOf(row, page);
        case PlanKind::None:
            break;
    }
    // Reached by a row without a plan, which leaves the switch by break; the other kinds return
    // above.
    return "<div class=\"note\">no screen: its display files are removed</div>\n";
}

// One date text for two sets of anchors: d in front of it marks the day's table row, m its
// calendar cell. The calendar's links depend on both places using it.
std::string DayId(const SwapperToday& date) {
    return IsoDate(date);
}

// The leading space matters: the result is put directly behind the closing quote of the id
// attribute.
std::string HolidayClass(const PreviewDayRows& day) {
    return day.holidays.empty() ? "" : " class=\"holiday\"";
}

// A target's small picture in the calendar's cell of a day.
std::string MiniOf(const PreviewRow& row, Page& page) {
    const std::string target = Utf8(row.name) + ": ";
    // A box of words in place of a picture, for a target that has none to show; the tooltip names
    // the target. Both texts must already be escaped.
    const auto word = [&](const std::string& text, const std::string& title) {
        return "<span class=\"mini word\" title=\"" + target + title + "\">" + text + "</span>";
    };
    // Settled before the row's first screen is read further down, which needs a row that has one.
    if (row.kind == PlanKind::None) return word("no screen", "no screen");
    // With the draw still open there is no single picture to show, so the box links to the
    // target's column head, where PoolOf put the candidates.
    if (!row.OneScreen()) {
        return "<a class=\"mini word rnd\" href=\"#t" + std::to_string(row.target) +
               "\" title=\"" + target + "one of " + std::to_string(row.count) +
               " at random\">one of " + std::to_string(row.count) + "</a>";
    }
    const RowScreen& screen = row.screens.front();
    const Gallery::Entry* entry = page.Screen(row, screen);
    if (entry == nullptr) return word("not there", Utf8(screen.name) + " is not there");
    if (entry->id == 0) return word("no picture", Utf8(screen.name) + " cannot be shown");
    // A random target with one screen shows its picture but keeps the dashed outline and says so
    // in the tooltip.
    const bool random = row.kind == PlanKind::Random;
    return Shot(*entry, random ? "mini rnd" : "mini", View(entry->id),
                target + Utf8(screen.name) + (random ? " (at random)" : ""), kMonthDivisor,
                kMiniRows);
}

// The calendar of the days: a row a week from Sunday, a cell a day with its holidays and its
// targets' screens; the days before the first and after the last left blank.
std::string MonthView(const std::vector<PreviewDayRows>& days,
                      const std::vector<const PreviewRow*>& targets, Page& page) {
    // Needs at least one day; PreviewHtml checks the number of days before calling.
    const SwapperToday& first = days.front().date;
    const SwapperToday& last = days.back().date;
    const auto month = [](const SwapperToday& date) {
        return MonthName(date.Month) + " " + std::to_string(date.Year);
    };
    std::string out = "<h2>" + month(first) +
                      (month(last) == month(first) ? "" : " to " + month(last)) +
                      "</h2>\n<p class=\"legend\">Each day its holidays, then a small picture of "
                      "each target's screen";
    std::string names;
    for (const PreviewRow* target : targets) names += (names.empty() ? "" : ", ") + Utf8(target->name);
    if (!names.empty()) out += " (" + names + ")";
    out += "; a dashed one is a random target's, drawn anew each day. A day with holidays is "
           "coloured; click a day for its row.</p>\n<table class=\"month\" id=\"month\">\n<tr>";
    for (const std::string_view day : DayNames) out += "<th>" + std::string(day) + "</th>";
    out += "</tr>\n<tr>";
    int column = 0;
    // The weekday number serves as the column, with 0 for Sunday. A first day on a Wednesday gives
    // three blank cells, and the first week then holds four days.
    for (; column < first.DayOfWeek; ++column) out += "<td class=\"out\"></td>";
    for (size_t n = 0; n < days.size(); ++n) {
        const PreviewDayRows& day = days[n];
        // A new week is opened when a day needs it, not after the seventh cell, so days that end
        // on a Saturday leave no empty row behind.
        if (column == 7) {
            out += "</tr>\n<tr>";
            column = 0;
        }
        // The month is named in the first cell and on the 1st of a month; other cells show the
        // bare day number.
        const std::string label = n == 0 || day.date.Day == 1
                                      ? MonthName(day.date.Month) + " " + std::to_string(day.date.Day)
                                      : std::to_string(day.date.Day);
        out += "<td id=\"m" + DayId(day.date) + "\"" + HolidayClass(day) +
               "><a class=\"date\" href=\"#d" + DayId(day.date) + "\">" + label + "</a>";
        for (const RowHoliday& holiday : day.holidays) {
            out += "<div class=\"hol\">" + Utf8(holiday.name);
            // Just these two outcomes get a remark; a holiday with another fate stands by its name
            // alone.
            if (holiday.fate == RowHoliday::Fate::NoTarget) out += " (no target)";
            if (holiday.fate == RowHoliday::Fate::PassedOver) out += " (passed over)";
            out += "</div>";
        }
        out += "<div>";
        for (const PreviewRow& row : day.targets) out += MiniOf(row, page);
        out += "</div></td>";
        ++column;
    }
    // Fills up the last week: after a Tuesday column is 3 and four blanks follow, after a Saturday
    // it is 7 and none do.
    for (; column < 7; ++column) out += "<td class=\"out\"></td>";
    return out + "</tr>\n</table>\n";
}

std::string DayText(const SwapperToday& date) {
    return DayName(date.DayOfWeek) + " " + IsoDate(date);
}

std::string SauceDate(const std::string& date) {
    // Eight digits are read as year, month and day, so "19970412" becomes 1997-04-12. Other text
    // is shown as it stands, converted and escaped, rather than cut at places that mean nothing.
    const bool digits = date.size() == 8 && std::all_of(date.begin(), date.end(), [](char c) {
                            return c >= '0' && c <= '9';
                        });
    return digits ? date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)
                  : Utf8(date);
}

// What the full view of a screen says above its picture.
std::string ViewFacts(const std::string& name, const Gallery::Entry& entry, const Page& page) {
    const PagePicture& picture = entry.picture;
    std::string out;
    if (!picture.hasSauce) {
        out += "<p>No SAUCE record.</p>\n";
    } else {
        const SauceText& sauce = picture.sauce;
        const auto field = [](const std::string& value) {
            return value.empty() ? std::string("-") : Utf8(value);
        };
        out += "<p class=\"sauce\">Title: " + field(sauce.title) + " &middot; Author: " +
               field(sauce.author) + " &middot; Group: " + field(sauce.group) +
               " &middot; Date: " + (sauce.date.empty() ? "-" : SauceDate(sauce.date)) +
               "</p>\n";
    }
    // The page is const here, so the name is looked up without adding it. The list is complete
    // only once the rows and the calendar have been made.
    const auto files = page.filesOfScreen.find(name);
    if (files != page.filesOfScreen.end()) {
        out += "<p>Written as " + ListOf(files->second, page.head.displayFolder) + "</p>\n";
    }
    return out;
}

std::string HeadOf(const PageHead& head, const std::vector<PreviewDayRows>& days) {
    std::string out = "<header>\n<h1>" +
                      (head.board.empty() ? std::string("The coming days") : Utf8(head.board)) +
                      "</h1>\n<p>";
    if (!head.sysop.empty()) out += "Sysop: " + Utf8(head.sysop) + " &middot; ";
    // Front and back need a day; without one the head goes straight on to the last run.
    if (!days.empty()) {
        out += std::to_string(days.size()) + (days.size() == 1 ? " day: " : " days: ") +
               DayText(days.front().date);
        if (days.size() > 1) out += " to " + DayText(days.back().date);
        out += " &middot; ";
    }
    out += "Last run: " + (head.ran ? DayText(head.lastRun) : std::string("none recorded")) +
           "</p>\n<p>File types: ANSI " + Utf8(head.ansiType) + ", plain text " +
           Utf8(head.asciiType) + ", graphic " + Utf8(head.graphicType) +
           (head.graphics ? "" : " (graphic support off)") + " &middot; Display files in " +
           (head.displayFolder.empty() ? std::string("the data folder")
                                       : Utf8(head.displayFolder)) +
           "</p>\n";
    // The first day alone is asked whether its run is done.
    if (!days.empty() && days.front().done) out += "<p>" + std::string(kTodaysRunDone) + "</p>\n";
    return out + "</header>\n";
}

}  // namespace

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for every started group of three bytes: 10 bytes give 12 / 3 * 4 = 16.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes above 127 from being sign-extended over their neighbours. Three
        // bytes make 24 bits, read as four groups of six: "Man" is 77, 97, 110, giving 19, 22, 5,
        // 46 and so "TWFu".
        const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) |
                           (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits and = fills the group to
    // four characters: "Ma" gives "TWE=" and "M" gives "TQ==". An empty input skips both parts and
    // returns an empty string.
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) |
                           (two ? static_cast<uint8_t>(bytes[i + 1]) << 8 : 0);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += two ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Works in one pass over the input, so the ampersands it writes are not escaped again. Bytes of
// multi-byte UTF-8 characters are all above 127 and pass unchanged. Both quote signs are covered,
// which lets the result stand inside attributes.
std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PreviewHtml(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup, const PageHead& head,
                        const PictureOf& pictureOf) {
    // The rows are worked out first; the overload below makes the page from them.
    return PreviewHtml(PreviewRows(days, list, lookup), head, pictureOf);
}

std::string PreviewHtml(const PreviewTable& table, const PageHead& head, const PictureOf& pictureOf) {
    const std::vector<PreviewDayRows>& days = table.days;
    const std::string from =
        days.empty() ? std::string() : " from " + DayText(days.front().date);
    const std::string title =
        head.board.empty() ? "The coming days" + from : Utf8(head.board) + ": the coming days" + from;
    // The targets: every switched-on one with a name, as the first day's rows list them.
    std::vector<const PreviewRow*> targets;
    // The first day decides the columns and their order; a target that appears on a later day
    // alone gets none. The pointers lead into table, which must stay unchanged while the page is
    // made.
    if (!days.empty()) {
        for (const PreviewRow& row : days.front().targets) targets.push_back(&row);
    }
    Page page(pictureOf, head);
    // The random targets' screens first, in their columns' heads.
    std::map<int, std::string> pools;
    // Made before the day rows, so these screens get the lowest picture numbers; the finished
    // markup waits here until the heads are written.
    for (const PreviewRow& pool : table.randomTargets) pools[pool.target] = PoolOf(pool, page);
    std::string rows;
    for (const PreviewDayRows& day : days) {
        rows += "<tr id=\"d" + DayId(day.date) + "\"" + HolidayClass(day) + "><td class=\"day\">" +
                IsoDate(day.date) + "<br>" + DayName(day.date.DayOfWeek) + "</td><td>" +
                HtmlEscape(HolidayColumn(day, true)) + "</td>";
        for (const PreviewRow* target : targets) {
            rows += "<td>";
            for (const PreviewRow& row : day.targets) {
                // Matched by target number rather than by position, so a day that lacks a target
                // leaves its cell empty and the columns stay aligned.
                if (row.target == target->target) rows += TargetCell(row, page);
            }
            rows += "</td>";
        }
        // Matches the single placeholder head written below, so that rows and heads have the same
        // three columns.
        if (targets.empty()) rows += "<td></td>";
        rows += "</tr>\n";
    }
    // Made before the heads and the style rules, because its cells go through Page::Screen as well
    // and may add to the gallery and the file lists.
    const std::string month =
        days.size() >= kMonthViewDays ? MonthView(days, targets, page) : std::string();
    // Stands above the rows on the page but is made after them: the files listed for a target are
    // known once its cells exist.
    std::string heads = "<tr><th>Day</th><th>Holidays</th>";
    for (const PreviewRow* target : targets) {
        heads += "<th id=\"t" + std::to_string(target->target) + "\">" + Utf8(target->name);
        const auto files = page.filesOfTarget.find(target->target);
        if (files != page.filesOfTarget.end()) {
            heads += "<div class=\"files\">" + ListOf(files->second, head.displayFolder) + "</div>";
        }
        const auto pool = pools.find(target->target);
        if (pool != pools.end()) heads += "\n" + pool->second;
        heads += "</th>";
    }
    if (targets.empty()) heads += "<th>(no switched-on target)</th>";
    heads += "</tr>\n";

    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        title + "</title>\n<style>\n" + kStyle;
    // Each picture once, as the background of its class: every small picture of it and its
    // full view share it.
    std::string views;
    // By now the gallery must be complete: a picture first shown after this loop would have
    // neither a rule nor a full view. The names come in number order, and a name in shown is also
    // in byName, so at finds it.
    for (const std::string& name : page.gallery.shown) {
        const Gallery::Entry& entry = page.gallery.byName.at(name);
        const std::string id = std::to_string(entry.id);
        out += ".p" + id + "{background-image:url(data:image/png;base64," +
               Base64(entry.picture.png) + ")}\n";
        // Divisor 1 and 0 rows give the picture whole and at full size. Its link goes to the
        // table's id, which takes the fragment off this view and so hides it again.
        views += "<div class=\"full\" id=\"v" + id + "\"><p>" + Utf8(name) +
                 " (<a href=\"#days\">back to the days</a>)</p>\n" + ViewFacts(name, entry, page) +
                 Shot(entry, "view", "#days", Utf8(name), 1, 0) + "</div>\n";
    }
    // The style element is closed here, after the picture rules were added to it. The heading
    // above the table is written when there is a calendar to set it apart from.
    out += "</style>\n</head>\n<body>\n" + HeadOf(head, days) + month +
           (month.empty() ? "" : "<h2>Day by day</h2>\n") + "<table id=\"days\">\n" + heads + rows + "</table>\n" + views + "</body>\n</html>\n";
    return out;
}
