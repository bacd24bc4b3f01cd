// The preview of the coming days as one web page: a row per day, and for every switched-on
// target the picture of its screen, small, opening at full size. Self-contained: the
// pictures are in the page (data: URLs in its style sheet), and it needs no script and no
// request to any server, so that it opens from a file and can be put on a web site as it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "swapper/preview/preview_rows.h"

// A screen's picture for the page, or why there is none.
struct PagePicture {
    std::string png;      // empty: none
    std::string trouble;  // then why, in words
};

// The picture of a screen, by its name; asked once for each screen the page shows (never for
// one the lookup says is not there).
using PictureOf = std::function<PagePicture(const std::string& name)>;

// The page of the preview's rows (of Days, as PreviewText takes them): the date, weekday and
// holidays of each day (a holiday passed over said so), and each target's screen with how it was
// chosen; a screen that is not there, or whose picture cannot be had, is said so in words. Every
// text of the data files is shown in UTF-8, escaped for HTML.
std::string PreviewHtml(const PreviewTable& table, const PictureOf& pictureOf);
std::string PreviewHtml(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup, const PictureOf& pictureOf);

// Bytes as base64 (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

// Text with &, <, >, " and ' as HTML character references.
std::string HtmlEscape(std::string_view text);
