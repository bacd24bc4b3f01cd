// The preview of the coming days as one web page: whose board it is and its file types; with
// 28 days or more a calendar of them, a week a row; then a row per day with every switched-on
// target's screen as a picture, each opening at full size with what its SAUCE record says and
// the display files it is written as. A random target's screens are shown once, in its
// column's head, and each day links to them. Self-contained: the pictures are in the page
// (data: URLs in its style sheet, each once), and it needs no script and no request to any
// server, so that it opens from a file and can be put on a web site as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "swapper/preview/preview_rows.h"
#include "swapper/screens/picture.h"

// A screen's picture for the page, or why there is none.
struct PagePicture {
    std::string png;        // empty: none
    std::string trouble;    // then why, in words
    bool hasSauce = false;  // the screen has a SAUCE record...
    SauceText sauce;        // ...which says this
    std::string graphic;    // its graphic flavour, written beside it, when there is one
};

// The picture of a screen, by its name; asked once for each screen the page shows (never for
// one the lookup says is not there).
using PictureOf = std::function<PagePicture(const std::string& name)>;

// What the page's head says of the board (texts in code page 437, as the data has them).
struct PageHead {
    std::string board;          // the board's name
    std::string sysop;          // the sysop's
    std::string ansiType;       // the board's file types
    std::string asciiType;
    std::string graphicType;
    bool graphics = false;      // graphic support on
    std::string displayFolder;  // where the display files are (a DOS path)
    bool ran = false;           // the last run is known...
    SwapperToday lastRun;       // ...and was on this day
};

// The calendar of the days comes first from this many days on.
inline constexpr size_t kMonthViewDays = 28;

// The page of the preview's rows (of Days, as PreviewText takes them). The head: the board's
// and the sysop's names, the days it covers, the day of the last run and the file types. The
// calendar (kMonthViewDays or more): weeks as rows from Sunday, each day's holidays named in
// its cell and its screens as small pictures, one per target (a random draw not made marked
// as such), each day linking to its row. The rows: the date, weekday and holidays of each
// day (a holiday passed over said so), and each target's screen with how it was chosen, a
// random target's as links to its screens in the column's head. A day with holidays is
// coloured in both. A screen that is not there, or whose picture cannot be had, is said so
// in words. Every text of the data files is shown in UTF-8, escaped for HTML.
std::string PreviewHtml(const PreviewTable& table, const PageHead& head, const PictureOf& pictureOf);
std::string PreviewHtml(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup, const PageHead& head,
                        const PictureOf& pictureOf);

// Bytes as base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

// Text with &, <, >, " and ' as HTML character references.
std::string HtmlEscape(std::string_view text);
