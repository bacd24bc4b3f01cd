// holiday_set_dates SET FIRST LAST: the date of every holiday of a holiday set (a board text
// of holiday lines) in each year FIRST to LAST, one line "NAME<TAB>YYYY-MM-DD" each, the
// holidays in the set's order and each one's years in order; a holiday without a date that
// year gives "-". For the comparison of the shipped sets with an outside calendar.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "board/board_text.h"
#include "board/board_words.h"
#include "data/calendar.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: holiday_set_dates SET FIRST LAST\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const auto first = static_cast<uint16_t>(std::atoi(argv[2]));
    const auto last = static_cast<uint16_t>(std::atoi(argv[3]));
    std::vector<HolidayRecord> records;
    std::string why;
    if (!in || !board::ReadHolidaySet(in, first, records, why)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], why.empty() ? " cannot be read" : why.c_str());
        return 1;
    }
    for (const HolidayRecord& record : records) {
        const std::string name = board::ToUtf8(record.HolidayName.Text());
        for (uint16_t year = first; year <= last; ++year) {
            HolidayPass pass = StartHolidayPass(HolidayArray{}, year);
            uint16_t month = 0, day = 0;
            ReadDateText(HolidayDateText(record, pass), month, day);
            if (month == 0) {
                std::printf("%s\t-\n", name.c_str());
            } else {
                std::printf("%s\t%04u-%02u-%02u\n", name.c_str(), year, month, day);
            }
        }
    }
    return 0;
}
