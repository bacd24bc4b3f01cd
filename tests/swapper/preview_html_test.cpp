// The preview page: each picture once in the page and reached from its thumbnails, a random
// target's screens once with the days linking to them, the calendar of a month, the head and
// the full views (SAUCE, display files), the screens without a picture said so in words, the
// data files' text in UTF-8 and escaped, and nothing that runs or fetches anything.
#include "swapper/preview/preview_html.h"

#include <gtest/gtest.h>

#include <map>

#include "data/calendar.h"
#include "data/isodate.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The text between the first Open after From and the Close after it.
std::string Between(const std::string& text, const std::string& open, const std::string& close,
                    size_t from = 0) {
    const size_t start = text.find(open, from);
    if (start == std::string::npos) return "";
    const size_t end = text.find(close, start + open.size());
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A PNG header of a picture Width x Height, enough for the page's sizes.
std::string FakePng(int width, int height, char tag) {
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (int v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    }
    png += std::string(8, tag);
    return png;
}

// The picture's number in the page of the screen whose PNG is Png: from its style rule.
std::string PictureId(const std::string& page, const std::string& png) {
    const size_t rule = page.find("data:image/png;base64," + Base64(png));
    if (rule == std::string::npos) return "";
    const size_t dot = page.rfind(".p", rule);
    return page.substr(dot + 2, page.find('{', dot) - dot - 2);
}

SwapperToday Day(int year, int month, int day) {
    const CalendarDate date{static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                            static_cast<uint16_t>(day)};
    return SwapperToday{date.Year, date.Month, date.Day, DayOfWeek(date)};
}

PageHead Head() {
    PageHead head;
    head.board = "Board";
    head.ansiType = "SCR";
    head.asciiType = "BBS";
    head.graphicType = "RIP";
    head.displayFolder = "DISP\\";
    return head;
}

const ScreenLookup kAllThere = [](const std::string& name) {
    return BoardScreen{ScreenState::There, name};
};

// Days days from First on a board of a sequential target MENU (M1.BBS, M2.BBS) and a random
// target WELCOME (W1.SCR, W2.SCR, W3.SCR), and the holidays of Holidays on their days.
struct TwoTargets {
    SwapList list{};
    std::vector<PreviewDay> days;

    TwoTargets(SwapperToday first, int count, const std::map<int, std::string>& holidays = {}) {
        list[0].TargetFileName.Assign("MENU");
        list[0].OnOffSwitch = 1;
        list[0].SequenceType = 1;
        list[0].SwapScreens[0].Assign("M1.BBS");
        list[0].SwapScreens[1].Assign("M2.BBS");
        list[1].TargetFileName.Assign("WELCOME");
        list[1].OnOffSwitch = 1;
        for (int n = 0; n < 3; ++n) list[1].SwapScreens[n].Assign("W" + std::to_string(n + 1) + ".SCR");
        CalendarDate date{first.Year, first.Month, first.Day};
        for (int d = 0; d < count; ++d) {
            PreviewDay day;
            day.Date = SwapperToday{date.Year, date.Month, date.Day, DayOfWeek(date)};
            TargetPlan menu;
            menu.Target = 1;
            menu.Kind = PlanKind::Sequential;
            menu.Entry = d % 2 + 1;
            menu.Count = 2;
            menu.Screen = "M" + std::to_string(menu.Entry) + ".BBS";
            if (const auto holiday = holidays.find(d); holiday != holidays.end()) {
                HolidayRecord record;
                record.HolidayName.Assign(holiday->second);
                record.ScreenTitle.Assign("FEAST.SCR");
                day.Plan.Holidays = {record};
                day.Plan.Handed = 1;
                menu.Kind = PlanKind::Holiday;
                menu.Screen = "FEAST.SCR";
                menu.HolidayName = holiday->second;
            }
            TargetPlan welcome;
            welcome.Target = 2;
            welcome.Kind = PlanKind::Random;
            welcome.Count = 3;
            day.Plan.Targets = {menu, welcome};
            day.Plan.After = list;
            days.push_back(day);
            AddDays(date, 1);
        }
    }
};

PictureOf Pictures(std::map<std::string, int>* asked = nullptr) {
    return [asked](const std::string& name) {
        if (asked != nullptr) ++(*asked)[name];
        PagePicture picture;
        picture.png = FakePng(640, 400, name[0] == 'W' ? name[1] : name[0]);
        return picture;
    };
}

TEST(SwapperPreviewHtml, PicturesOnceTroublesInWordsTextEscaped) {
    SwapList list{};
    list[0].TargetFileName.Assign("A&<B");
    list[0].OnOffSwitch = 1;
    list[1].TargetFileName.Assign("NEWS");
    list[1].OnOffSwitch = 1;
    list[1].SwapScreens[0].Assign("R1.SCR");
    list[1].SwapScreens[1].Assign("GONE.SCR");
    list[1].SwapScreens[2].Assign("BAD.SCR");
    HolidayRecord feast;
    feast.HolidayName.Assign("F\x82te <\"x\">");
    HolidayRecord passed;
    passed.HolidayName.Assign("Lost");
    passed.ScreenTitle.Assign("LOST.SCR");

    std::vector<PreviewDay> days(2);
    for (size_t d = 0; d < days.size(); ++d) {
        days[d].Date = SwapperToday{2026, 6, static_cast<uint16_t>(10 + d), uint8_t(3 + d)};
        TargetPlan one;
        one.Target = 1;
        one.Kind = d == 0 ? PlanKind::Holiday : PlanKind::Sequential;
        one.Screen = "ONE.SCR";
        one.HolidayName = "F\x82te <\"x\">";
        one.Entry = 1;
        one.Count = 1;
        TargetPlan news;
        news.Target = 2;
        news.Kind = PlanKind::Random;
        news.Count = 3;
        days[d].Plan.Targets = {one, news};
        days[d].Plan.After = list;
    }
    days[0].Plan.Holidays = {feast};
    days[0].Plan.Handed = 1;
    days[0].Plan.PassedOver = {passed};

    std::map<std::string, int> asked;
    const ScreenLookup lookup = [](const std::string& name) {
        return BoardScreen{name == "GONE.SCR" ? ScreenState::Missing : ScreenState::There, name};
    };
    const PictureOf pictureOf = [&](const std::string& name) {
        ++asked[name];
        PagePicture picture;
        if (name == "BAD.SCR") {
            picture.trouble = "Screen BAD.SCR could not be read <here>";
        } else {
            picture.png = FakePng(640, name == "ONE.SCR" ? 400 : 480, name[0]);
        }
        return picture;
    };
    const std::string page = PreviewHtml(days, list, lookup, Head(), pictureOf);

    // Each screen drawn once, never the one that is not there.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"BAD.SCR", 1}, {"ONE.SCR", 1}, {"R1.SCR", 1}}));
    // Each picture once in the page, as a class its small pictures and its full view share;
    // each small picture opens the full view of its own picture: ONE.SCR's thumbnail on
    // each day, R1.SCR's once in its column's head.
    for (const auto& [name, shots] : {std::pair<std::string, size_t>{"ONE.SCR", 2}, {"R1.SCR", 1}}) {
        SCOPED_TRACE(name);
        const std::string png = FakePng(640, name == "ONE.SCR" ? 400 : 480, name[0]);
        ASSERT_EQ(Count(page, "data:image/png;base64," + Base64(png)), 1u);
        const std::string id = PictureId(page, png);
        EXPECT_EQ(Count(page, " p" + id + "\" href=\"#v" + id + "\""), shots);
        EXPECT_EQ(Count(page, "id=\"v" + id + "\""), 1u);
    }
    // At full size; a half in the rows, of it the top six rows of text.
    EXPECT_NE(page.find("width:640px;height:480px;background-size:640px 480px"), std::string::npos);
    EXPECT_NE(page.find("width:320px;height:48px;background-size:320px 200px"), std::string::npos);
    // In words: the screen not there (once, in the column's head), the one that cannot be
    // drawn, the holiday passed over.
    EXPECT_EQ(Count(page, "GONE.SCR <span class=\"note\">(not there)</span>"), 1u);
    EXPECT_NE(page.find("BAD.SCR <span class=\"note\">(cannot be shown: Screen BAD.SCR could "
                        "not be read &lt;here&gt;)</span>"),
              std::string::npos);
    EXPECT_NE(page.find("Lost (passed over: LOST.SCR is not there)"), std::string::npos);
    // The data files' text: CP437 as UTF-8, escaped wherever it stands.
    EXPECT_NE(page.find("<th id=\"t1\">A&amp;&lt;B"), std::string::npos);
    EXPECT_EQ(Count(page, "F\xc3\xa9te &lt;&quot;x&quot;&gt;"), 2u);  // the holiday and its screen
    EXPECT_EQ(page.find("A&<B"), std::string::npos);
    EXPECT_EQ(page.find("<\""), std::string::npos);
    // The days with their weekdays, the holiday's coloured.
    EXPECT_NE(page.find("<tr id=\"d2026-06-10\" class=\"holiday\"><td class=\"day\">2026-06-10<br>"
                        "Wednesday"),
              std::string::npos);
    EXPECT_NE(page.find("<tr id=\"d2026-06-11\"><td class=\"day\">2026-06-11<br>Thursday"),
              std::string::npos);
    // Nothing runs and nothing is fetched.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("url("), page.find("url(data:image/png;base64,"));
}

TEST(SwapperPreviewHtml, RandomScreensOnceTheDaysLinkingToThem) {
    const TwoTargets board(Day(2026, 6, 1), 10);
    std::map<std::string, int> asked;
    const std::string page =
        PreviewHtml(board.days, board.list, kAllThere, Head(), Pictures(&asked));
    EXPECT_EQ(asked, (std::map<std::string, int>{
                         {"M1.BBS", 1}, {"M2.BBS", 1}, {"W1.SCR", 1}, {"W2.SCR", 1}, {"W3.SCR", 1}}));
    const std::string head = Between(page, "<th id=\"t2\">", "</th>");
    for (const char tag : {'1', '2', '3'}) {
        SCOPED_TRACE(tag);
        const std::string id = PictureId(page, FakePng(640, 400, tag));
        ASSERT_FALSE(id.empty());
        // Shown once, small, in the column's head...
        EXPECT_EQ(Count(page, " p" + id + "\" href=\"#v" + id + "\""), 1u);
        EXPECT_EQ(Count(head, " p" + id + "\" href=\"#v" + id + "\""), 1u);
        // ...and each day's mark links to it.
        EXPECT_EQ(Count(page, "<a class=\"pick\" href=\"#v" + id + "\" title=\"W" +
                                  std::string(1, tag) + ".SCR\">" + std::string(1, tag) + "</a>"),
                  10u);
    }
    EXPECT_EQ(Count(page, "at random, one of 3:"), 11u);  // the head and each day
    // The sequential target's one screen each day, with how it was chosen.
    EXPECT_EQ(Count(page, "M1.BBS, in turn, 1 of 2"), 5u);
    EXPECT_EQ(Count(page, "M2.BBS, in turn, 2 of 2"), 5u);
    // The display files each column writes.
    EXPECT_NE(page.find("<th id=\"t1\">MENU<div class=\"files\">DISP\\MENU.BBS</div>"),
              std::string::npos);
    EXPECT_NE(head.find("<div class=\"files\">DISP\\WELCOME.SCR</div>"), std::string::npos);
    // Ten days have no calendar.
    EXPECT_EQ(page.find("class=\"month\""), std::string::npos);
}

TEST(SwapperPreviewHtml, MonthOfWeeksFromSunday) {
    struct Case {
        SwapperToday first;
        int days;
        size_t weeks;
        size_t blanks;  // the cells before the first day and after the last
    };
    const Case cases[] = {
        {Day(2026, 2, 1), 28, 4, 0},   // a Sunday: four whole weeks
        {Day(2026, 12, 23), 31, 5, 4}, // a Wednesday, across the year's end
        {Day(2027, 1, 2), 30, 6, 12},  // a Saturday
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(IsoDate(c.first));
        const TwoTargets board(c.first, c.days, {{2, "F\x82te <b>"}});
        const std::string page = PreviewHtml(board.days, board.list, kAllThere, Head(), Pictures());
        const std::string month = Between(page, "<table class=\"month\"", "</table>");
        ASSERT_FALSE(month.empty());
        EXPECT_EQ(Count(month, "<tr>"), c.weeks + 1);  // and the weekdays' names
        EXPECT_EQ(Count(month, "<td class=\"out\">"), c.blanks);
        EXPECT_EQ(Count(month, "<td id=\"m"), static_cast<size_t>(c.days));
        EXPECT_EQ(month.find("<th>Sunday</th><th>Monday</th>"), month.find("<th>"));
        // The first week's row begins with the blanks before the first day.
        const std::string firstWeek = Between(month, "</tr>\n<tr>", "</tr>");
        EXPECT_EQ(Count(firstWeek, "<td class=\"out\">"), c.first.DayOfWeek);
        // The holiday's day: coloured, named, a link to its row, and each target's screen:
        // the holiday's picture and the random target marked, its draw not made.
        CalendarDate date{c.first.Year, c.first.Month, c.first.Day};
        AddDays(date, 2);
        const std::string iso = IsoDateText(date.Year, date.Month, date.Day);
        const std::string cell = Between(month, "<td id=\"m" + iso + "\"", "</td>");
        EXPECT_NE(cell.find("class=\"holiday\""), std::string::npos) << cell;
        EXPECT_NE(cell.find("<div class=\"hol\">F\xc3\xa9te &lt;b&gt;</div>"), std::string::npos)
            << cell;
        EXPECT_NE(cell.find("href=\"#d" + iso + "\""), std::string::npos);
        EXPECT_NE(cell.find("title=\"MENU: FEAST.SCR\""), std::string::npos) << cell;
        EXPECT_NE(cell.find("class=\"mini word rnd\" href=\"#t2\""), std::string::npos) << cell;
        EXPECT_EQ(Count(month, "class=\"holiday\""), 1u);
        EXPECT_NE(page.find("<tr id=\"d" + iso + "\" class=\"holiday\">"), std::string::npos);
    }
    // A day fewer than four weeks: no calendar.
    const TwoTargets short_(Day(2026, 2, 1), 27);
    EXPECT_EQ(PreviewHtml(short_.days, short_.list, kAllThere, Head(), Pictures())
                  .find("<table class=\"month\""),
              std::string::npos);
}

TEST(SwapperPreviewHtml, FullViewSauceAndDisplayFiles) {
    SwapList list{};
    list[0].TargetFileName.Assign("W&");
    list[0].OnOffSwitch = 1;
    std::vector<PreviewDay> days(1);
    days[0].Date = Day(2026, 6, 10);
    TargetPlan line;
    line.Target = 1;
    line.Kind = PlanKind::Sequential;
    line.Entry = 1;
    line.Count = 2;
    line.Screen = "ART.SCR";
    line.Sibling = "ART.BBS";
    TargetPlan plain = line;
    plain.Target = 2;
    plain.Screen = "PLAIN.BBS";
    plain.Sibling = "";
    list[1].TargetFileName.Assign("P");
    list[1].OnOffSwitch = 1;
    days[0].Plan.Targets = {line, plain};
    days[0].Plan.After = list;
    const PictureOf pictureOf = [](const std::string& name) {
        PagePicture picture;
        picture.png = FakePng(640, 400, name[0]);
        if (name == "ART.SCR") {
            picture.hasSauce = true;
            picture.sauce = SauceText{"<T\x82te> & \"x\"", "Au'thor", "", "20260131"};
            picture.graphic = "ART.RIP";
        }
        return picture;
    };
    const std::string page = PreviewHtml(days, list, kAllThere, Head(), pictureOf);
    const std::string art = Between(page, "<div class=\"full\" id=\"v" +
                                              PictureId(page, FakePng(640, 400, 'A')) + "\">",
                                    "</div>");
    EXPECT_NE(art.find("Title: &lt;T\xc3\xa9te&gt; &amp; &quot;x&quot; &middot; Author: "
                       "Au&#39;thor &middot; Group: - &middot; Date: 2026-01-31"),
              std::string::npos)
        << art;
    EXPECT_NE(art.find("Written as DISP\\W&amp;.SCR, DISP\\W&amp;.BBS, DISP\\W&amp;.RIP"),
              std::string::npos)
        << art;
    EXPECT_EQ(page.find("T\x82te"), std::string::npos);
    const std::string plainView = Between(page, "<div class=\"full\" id=\"v" +
                                                    PictureId(page, FakePng(640, 400, 'P')) + "\">",
                                          "</div>");
    EXPECT_NE(plainView.find("No SAUCE record."), std::string::npos) << plainView;
    EXPECT_NE(plainView.find("Written as DISP\\P.BBS</p>"), std::string::npos) << plainView;
    // A date that is not one is shown as the record has it.
    days[0].Plan.Targets = {line};
    const std::string odd = PreviewHtml(days, list, kAllThere, Head(), [](const std::string&) {
        PagePicture picture;
        picture.png = FakePng(640, 400, 'A');
        picture.hasSauce = true;
        picture.sauce.date = "2026<1>";
        return picture;
    });
    EXPECT_NE(odd.find("Date: 2026&lt;1&gt;"), std::string::npos);
}

TEST(SwapperPreviewHtml, HeadSaysWhoseBoardAndWhen) {
    const TwoTargets board(Day(2026, 12, 23), 3);
    PageHead head = Head();
    head.board = "The <Board>";
    head.sysop = "J\x81rgen & Co";
    head.ran = true;
    head.lastRun = Day(2026, 12, 22);
    head.graphics = true;
    std::string page = PreviewHtml(board.days, board.list, kAllThere, head, Pictures());
    const std::string top = Between(page, "<header>", "</header>");
    for (const std::string want :
         {"<h1>The &lt;Board&gt;</h1>", "Sysop: J\xc3\xbcrgen &amp; Co",
          "3 days: Wednesday 2026-12-23 to Friday 2026-12-25",
          "Last run: Tuesday 2026-12-22", "File types: ANSI SCR, plain text BBS, graphic RIP ",
          "Display files in DISP\\"}) {
        EXPECT_NE(top.find(want), std::string::npos) << want << " in " << top;
    }
    EXPECT_EQ(top.find("graphic support off"), std::string::npos);
    EXPECT_NE(page.find("<title>The &lt;Board&gt;: the coming days from Wednesday 2026-12-23</title>"),
              std::string::npos);
    head.ran = false;
    head.graphics = false;
    page = PreviewHtml(board.days, board.list, kAllThere, head, Pictures());
    EXPECT_NE(page.find("Last run: none recorded"), std::string::npos);
    EXPECT_NE(page.find("graphic RIP (graphic support off)"), std::string::npos);
}

TEST(SwapperPreviewHtml, Base64) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\0", 3), "//4A"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(Base64(bytes), text) << text;
}

}  // namespace
