// The preview page: each picture once in the page and reached from its thumbnails, the
// screens without a picture said so in words, the data files' text in UTF-8 and escaped,
// and nothing that runs or fetches anything.
#include "swapper/preview/preview_html.h"

#include <gtest/gtest.h>

#include <map>

namespace {

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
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
    const std::string page = PreviewHtml(days, list, lookup, pictureOf);

    // Each screen drawn once, never the one that is not there.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"BAD.SCR", 1}, {"ONE.SCR", 1}, {"R1.SCR", 1}}));
    // Each picture once in the page, as a class its thumbnails (one a day) and its full
    // view share; each thumbnail opens the full view of its own picture.
    for (const std::string name : {"ONE.SCR", "R1.SCR"}) {
        SCOPED_TRACE(name);
        const std::string data =
            "data:image/png;base64," + Base64(FakePng(640, name == "ONE.SCR" ? 400 : 480, name[0]));
        ASSERT_EQ(Count(page, data), 1u);
        const size_t rule = page.find(data);
        const std::string id =
            page.substr(page.rfind(".p", rule) + 2,
                        page.find('{', page.rfind(".p", rule)) - page.rfind(".p", rule) - 2);
        EXPECT_EQ(Count(page, "class=\"shot p" + id + "\" href=\"#v" + id + "\""), 2u);
        EXPECT_EQ(Count(page, "id=\"v" + id + "\""), 1u);
    }
    EXPECT_NE(page.find("width:640px;height:480px"), std::string::npos);  // at full size
    EXPECT_NE(page.find("width:160px;height:120px"), std::string::npos);  // a quarter
    // In words: the screen not there, the one that cannot be drawn, the holiday passed over.
    EXPECT_EQ(Count(page, "GONE.SCR <span class=\"note\">(not there)</span>"), 2u);
    EXPECT_NE(page.find("BAD.SCR <span class=\"note\">(cannot be shown: Screen BAD.SCR could "
                        "not be read &lt;here&gt;)</span>"),
              std::string::npos);
    EXPECT_NE(page.find("Lost (passed over: LOST.SCR is not there)"), std::string::npos);
    // The data files' text: CP437 as UTF-8, escaped wherever it stands.
    EXPECT_NE(page.find("<th>A&amp;&lt;B</th>"), std::string::npos);
    EXPECT_EQ(Count(page, "F\xc3\xa9te &lt;&quot;x&quot;&gt;"), 2u);  // the holiday and its screen
    EXPECT_EQ(page.find("A&<B"), std::string::npos);
    EXPECT_EQ(page.find("<\""), std::string::npos);
    // The days with their weekdays.
    EXPECT_NE(page.find("2026-06-10<br>Wednesday"), std::string::npos);
    EXPECT_NE(page.find("2026-06-11<br>Thursday"), std::string::npos);
    EXPECT_NE(page.find("at random, one of 3:"), std::string::npos);
    // Nothing runs and nothing is fetched.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("src="), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);
    EXPECT_EQ(page.find("url("), page.find("url(data:image/png;base64,"));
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
