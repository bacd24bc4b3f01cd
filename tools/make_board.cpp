// make_board: writes a board's JUBILO.INI and JUBILO.SWP in the current folder from a short
// text description, for the demo board, the benchmarks and the end-to-end tests.
//
//   make_board DESCRIPTION
//
// One statement per line; "#" starts a comment. Paths are stored as written (DOS form).
//   source PATH            SourcePath (ends in "\")
//   target PATH            TargetPath (ends in "\")
//   archive NAME           ArchiveFile (leave out for loose screen files)
//   types ANSI ASCII GRAPHIC   the three file types
//   graphics yes|no        GraphicSupport
//   package N              ClearScreenType (0 to 6)
//   sysop TEXT / board TEXT    the names (the rest of the line)
//   slot NAME on|off holiday|- random|sequential [SCREEN...]   the next swap target
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/swaplist.h"

namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& why) {
    std::cerr << where << ": " << why << '\n';
    std::exit(1);
}

bool Flag(const std::string& word, const char* yes, const char* no, const std::string& where) {
    if (word == yes) return true;
    if (word == no) return false;
    Refuse(where, "expected " + std::string(yes) + " or " + no + ", not \"" + word + "\"");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_board DESCRIPTION\n";
        return 1;
    }
    std::ifstream in(argv[1]);
    if (!in) Refuse(argv[1], "cannot read");
    ConfigRecord config{};
    SwapList list{};
    size_t slots = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = std::string(argv[1]) + ":" + std::to_string(number);
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        auto need = [&](size_t n) {
            if (args.size() < n) Refuse(where, keyword + " needs " + std::to_string(n) + " values");
        };
        if (keyword == "source") {
            need(1);
            config.SourcePath.Assign(args[0]);
        } else if (keyword == "target") {
            need(1);
            config.TargetPath.Assign(args[0]);
        } else if (keyword == "archive") {
            need(1);
            config.ArchiveFile.Assign(args[0]);
        } else if (keyword == "types") {
            need(3);
            config.AnsiFileType.Assign(args[0]);
            config.AsciiFileType.Assign(args[1]);
            config.GraphicFileType.Assign(args[2]);
        } else if (keyword == "graphics") {
            need(1);
            config.GraphicSupport = Flag(args[0], "yes", "no", where) ? 1 : 0;
        } else if (keyword == "package") {
            need(1);
            config.ClearScreenType = static_cast<uint8_t>(std::stoi(args[0]));
        } else if (keyword == "sysop" || keyword == "board") {
            const std::string rest = line.substr(line.find(keyword) + keyword.size() + 1);
            (keyword == "sysop" ? config.SysopName : config.BBSName).Assign(rest);
        } else if (keyword == "slot") {
            need(4);
            if (slots == kSwapTargetCount) Refuse(where, "more than 20 slots");
            if (args.size() - 4 > kSwapScreenCount) Refuse(where, "more than 100 screens");
            SwapTarget& t = list[slots++];
            t.TargetFileName.Assign(args[0]);
            t.OnOffSwitch = Flag(args[1], "on", "off", where) ? 1 : 0;
            t.FlaggedForHoliday = Flag(args[2], "holiday", "-", where) ? 1 : 0;
            t.SequenceType = Flag(args[3], "random", "sequential", where) ? 0 : 1;
            for (size_t i = 4; i < args.size(); ++i) t.SwapScreens[i - 4].Assign(args[i]);
        } else {
            Refuse(where, "unknown statement \"" + keyword + "\"");
        }
    }
    ApplyConfigDefaults(config);
    SaveConfig(config);
    SaveSwapList(list);
    return 0;
}
