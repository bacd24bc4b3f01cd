// Fetching a screen, the one way of every program: with the archive set but not there the
// loose screen stands in, and without it the screen cannot be had (its graphic flavour is then
// simply missing); the lines are the run's, and a quiet fetch writes none. And the graphic
// flavour the run puts beside a screen.
#include "swapper/screens/fetch.h"

#include "swapper_fixture.h"

namespace {

using swaptest::g_lines;
using swaptest::SwapperTest;
using swaptest::WriteFile;

constexpr const char* kMissingArchive =
    "You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!";

TEST_F(SwapperTest, AScreenFetchedWithoutItsArchive) {
    WriteFile("SRC/LOOSE.BBS", "loose");
    struct Case {
        std::string archive;  // the archive set ("": loose screens)
        std::string name;
        bool graphic;
        bool quiet;
        Had had;
        std::string reason;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", "LOOSE.BBS", false, false, Had::Found, "", {}},
        {"", "GONE.BBS", false, false, Had::Missing, "", {}},
        {"HOLISCRN.ZIP", "LOOSE.BBS", false, false, Had::Found, "", {"LOOSE.BBS", kMissingArchive}},
        {"HOLISCRN.ZIP",
         "GONE.BBS",
         false,
         false,
         Had::Failed,
         "no archive HOLISCRN.ZIP and no loose GONE.BBS",
         {"GONE.BBS", kMissingArchive}},
        {"HOLISCRN.ZIP", "GONE.RIP", true, false, Had::Missing, "", {kMissingArchive}},
        {"HOLISCRN.ZIP", "LOOSE.BBS", false, true, Had::Found, "", {}},
        {"HOLISCRN.ZIP",
         "GONE.BBS",
         false,
         true,
         Had::Failed,
         "no archive HOLISCRN.ZIP and no loose GONE.BBS",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive + " " + c.name + (c.graphic ? " graphic" : "") +
                     (c.quiet ? " quiet" : ""));
        g_lines.clear();
        board_.config.ArchiveFile.Assign(c.archive);
        ScreenFetch fetch;
        fetch.quiet = c.quiet;
        const ScreenSource got = FetchScreen(board_.config, fetch, c.name, c.graphic);
        EXPECT_EQ(got.had, c.had);
        EXPECT_EQ(got.reason, c.reason);
        EXPECT_EQ(g_lines, c.lines);
        EXPECT_TRUE(got.extracted.empty());
        EXPECT_TRUE(fetch.folder.empty()) << "no work folder without an archive";
    }
}

TEST(SwapperFlavours, TheGraphicFlavourOfAScreen) {
    ConfigRecord config;
    config.GraphicFileType.Assign("RIP");
    config.GraphicSupport = 1;
    const std::pair<std::string, std::string> cases[] = {
        {"XMAS.BBS", "XMAS.RIP"}, {"XMAS.SCR", "XMAS.RIP"},
        {"XMAS.RIP", ""},          // a graphic screen is its own
        {"xmas.bbs", "xmas.RIP"},  // the stem as written, the board's type
        {"xmas.rip", "xmas.RIP"},  // types compared as written
    };
    for (const auto& [screen, flavour] : cases) {
        std::string graphic;
        EXPECT_EQ(GraphicFlavourOf(config, screen, graphic), !flavour.empty()) << screen;
        if (!flavour.empty()) {
            EXPECT_EQ(graphic, flavour) << screen;
        }
    }
    config.GraphicSupport = 0;
    std::string graphic;
    EXPECT_FALSE(GraphicFlavourOf(config, "XMAS.BBS", graphic));
}

}  // namespace
