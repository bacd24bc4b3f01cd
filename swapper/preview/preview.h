// The preview of the coming days: which holidays fall on each day and which screen every
// switched-on target gets from the daily runs, worked out by the day's rule from the board's
// data files without changing any of them.
#pragma once

#include <string>
#include <vector>

#include "data/swaplist.h"
#include "swapper/options.h"
#include "swapper/preview/preview_rows.h"

// The longest preview: three years.
constexpr int kMaxPreviewDays = 3 * 365 + 1;
constexpr int kDefaultPreviewDays = 15;

// The preview as a table for a terminal or a mail; and as tab-separated rows with a header
// for scripts (one row per day and target, a day without targets one row with the target
// columns empty). Text is UTF-8.
std::string PreviewText(const PreviewTable& table);
std::string PreviewTsv(const PreviewTable& table);

// The same of Days (PreviewRows: List is the swap list the preview started from, Lookup
// tells the screens that are not there).
std::string PreviewText(const std::vector<PreviewDay>& days, const SwapList& list,
                        const ScreenLookup& lookup);
std::string PreviewTsv(const std::vector<PreviewDay>& days, const SwapList& list,
                       const ScreenLookup& lookup);

// swapper --preview [--from YYYY-MM-DD] [--days N] [--format text|tsv|html] [--output FILE]:
// the exit status.
int RunPreview(const SwapperCommand& command);
