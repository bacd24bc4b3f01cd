// The preview page.
#include "swapper/preview/preview_html.h"

#include <map>

#include "data/calendar.h"
#include "platform/picture.h"

namespace {

// The thumbnails: a quarter of the picture's size.
constexpr int kThumbnailDivisor = 4;

constexpr char kStyle[] =
    "body{font-family:sans-serif;margin:1em;background:#fff;color:#111}\n"
    "table{border-collapse:collapse}\n"
    "th,td{border:1px solid #aaa;padding:4px 6px;text-align:left;vertical-align:top}\n"
    "td.day{white-space:nowrap}\n"
    ".shot{display:block;background-size:100% 100%;background-repeat:no-repeat;"
    "border:1px solid #444;margin:2px 0}\n"
    ".note{color:#a00}\n"
    ".full{display:none}\n"
    ".full:target{display:block;position:fixed;top:0;left:0;right:0;bottom:0;overflow:auto;"
    "background:rgba(0,0,0,.88);color:#fff;padding:1em}\n"
    ".full a{color:#fff}\n"
    ".full .shot{border:0}\n";

// The pictures of the page, each made once, by screen name.
struct Gallery {
    struct Entry {
        int id = 0;  // 0: no picture
        int width = 0;
        int height = 0;
        std::string png;
        std::string trouble;
    };
    std::map<std::string, Entry> byName;
    int count = 0;

    const Entry& Of(const std::string& name, const PictureOf& pictureOf) {
        auto found = byName.find(name);
        if (found != byName.end()) return found->second;
        Entry entry;
        PagePicture picture = pictureOf(name);
        if (!picture.png.empty() && platform::PngSize(picture.png, entry.width, entry.height)) {
            entry.id = ++count;
            entry.png = std::move(picture.png);
        } else {
            entry.trouble = picture.trouble.empty() ? "no picture" : picture.trouble;
        }
        return byName.emplace(name, std::move(entry)).first->second;
    }
};

std::string Utf8(const std::string& cp437) {
    return HtmlEscape(DataFileText(cp437, true));
}

std::string Size(int width, int height) {
    return "width:" + std::to_string(width) + "px;height:" + std::to_string(height) + "px";
}

// A screen in a target's cell: its thumbnail, opening at full size, and its name; or its
// name and why it cannot be shown.
std::string ScreenCell(const RowScreen& screen, Gallery& gallery, const PictureOf& pictureOf) {
    if (screen.missing) {
        return "<div>" + Utf8(screen.name) + " <span class=\"note\">(not there" +
               (screen.foreign ? std::string(" in this board's types") : "") + ")</span></div>\n";
    }
    const std::string& name = screen.name;
    std::string flavours;
    if (!screen.named.empty()) flavours += "<div>named " + Utf8(screen.named) + "</div>\n";
    if (!screen.sibling.empty()) {
        flavours += "<div>also " + Utf8(screen.sibling) + "</div>\n";
    }
    const Gallery::Entry& entry = gallery.Of(name, pictureOf);
    if (entry.id == 0) {
        return "<div>" + Utf8(name) + " <span class=\"note\">(cannot be shown: " +
               HtmlEscape(DataFileText(entry.trouble, true)) + ")</span></div>\n" + flavours;
    }
    const std::string id = std::to_string(entry.id);
    return "<div><a class=\"shot p" + id + "\" href=\"#v" + id + "\" role=\"img\" aria-label=\"" +
           Utf8(name) + "\" title=\"" + Utf8(name) + "\" style=\"" +
           Size(entry.width / kThumbnailDivisor, entry.height / kThumbnailDivisor) + "\"></a>" +
           Utf8(name) + "</div>\n" + flavours;
}

std::string OfCount(int entry, int count) {
    return std::to_string(entry) + " of " + std::to_string(count);
}

std::string TargetCell(const PreviewRow& row, Gallery& gallery, const PictureOf& pictureOf) {
    std::string cell;
    switch (row.kind) {
        case PlanKind::Holiday:
            cell = ScreenCell(row.screens.front(), gallery, pictureOf) +
                   "<div>holiday: " + Utf8(row.holiday) + "</div>\n";
            break;
        case PlanKind::Sequential:
            cell = ScreenCell(row.screens.front(), gallery, pictureOf) + "<div>in turn, " +
                   OfCount(row.entry, row.count) + "</div>\n";
            break;
        case PlanKind::Random:
            if (row.OneScreen()) {
                cell = ScreenCell(row.screens.front(), gallery, pictureOf) + "<div>at random, " +
                       OfCount(row.entry, row.count) + "</div>\n";
            } else {
                cell = "<div>at random, one of " + std::to_string(row.count) + ":</div>\n";
                for (const RowScreen& screen : row.screens) {
                    cell += ScreenCell(screen, gallery, pictureOf);
                }
            }
            break;
        case PlanKind::None:
            cell = "<div class=\"note\">no screen: its display files are removed</div>\n";
            break;
    }
    if (row.KeepsOldFiles()) {
        cell += "<div class=\"note\">not there: it keeps its old display files</div>\n";
    }
    return cell;
}

}  // namespace

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (static_cast<uint8_t>(bytes[i]) << 16) |
                           (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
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
                        const ScreenLookup& lookup, const PictureOf& pictureOf) {
    return PreviewHtml(PreviewRows(days, list, lookup), pictureOf);
}

std::string PreviewHtml(const PreviewTable& table, const PictureOf& pictureOf) {
    const std::vector<PreviewDayRows>& days = table.days;
    const std::string title = days.empty()
                                  ? std::string("The coming days")
                                  : "The coming days from " + DayName(days.front().date.DayOfWeek) +
                                        " " + IsoDate(days.front().date);
    // The targets: every switched-on one with a name, as the first day's rows list them.
    std::vector<const PreviewRow*> targets;
    if (!days.empty()) {
        for (const PreviewRow& row : days.front().targets) targets.push_back(&row);
    }
    Gallery gallery;
    std::string rows;
    for (const PreviewDayRows& day : days) {
        rows += "<tr><td class=\"day\">" + IsoDate(day.date) + "<br>" +
                DayName(day.date.DayOfWeek) + "</td><td>" + HtmlEscape(HolidayColumn(day, true)) +
                "</td>";
        for (const PreviewRow* target : targets) {
            rows += "<td>";
            for (const PreviewRow& row : day.targets) {
                if (row.target == target->target) rows += TargetCell(row, gallery, pictureOf);
            }
            rows += "</td>";
        }
        if (targets.empty()) rows += "<td></td>";
        rows += "</tr>\n";
    }
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        title + "</title>\n<style>\n" + kStyle;
    // Each picture once, as the background of its class: the thumbnails and the full view
    // share it.
    std::string views;
    for (const auto& [name, entry] : gallery.byName) {
        if (entry.id == 0) continue;
        const std::string id = std::to_string(entry.id);
        page +=
            ".p" + id + "{background-image:url(data:image/png;base64," + Base64(entry.png) + ")}\n";
        views += "<div class=\"full\" id=\"v" + id + "\"><p>" + Utf8(name) +
                 " (<a href=\"#days\">back to the days</a>)</p><a class=\"shot p" + id +
                 "\" href=\"#days\" role=\"img\" aria-label=\"" + Utf8(name) + "\" style=\"" +
                 Size(entry.width, entry.height) + "\"></a></div>\n";
    }
    page += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
    if (!days.empty() && days.front().done) {
        page += "<p>" + std::string(kTodaysRunDone) + "</p>\n";
    }
    page += "<table id=\"days\">\n<tr><th>Day</th><th>Holidays</th>";
    for (const PreviewRow* target : targets) page += "<th>" + Utf8(target->name) + "</th>";
    if (targets.empty()) page += "<th>(no switched-on target)</th>";
    page += "</tr>\n" + rows + "</table>\n" + views + "</body>\n</html>\n";
    return page;
}
