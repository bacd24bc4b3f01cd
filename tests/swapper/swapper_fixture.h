// Test fixture of the swapper: a fresh board folder made current (screens in SRC, display
// files in DST), a test backend, console lines recorded, fatal errors caught as exceptions.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/reports.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "swapper/board.h"
#include "swapper/boardcodes.h"
#include "swapper/plan.h"
#include "swapper/run/run.h"
#include "swapper/run/swap.h"
#include "tui/messages.h"

namespace swaptest {

inline std::vector<std::string> g_lines;
inline void RecordLine(const std::string& line) {
    g_lines.push_back(line);
}
[[noreturn]] inline void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

inline void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A holiday array in memory holding Records in file order.
inline HolidayArray Database(const std::vector<HolidayRecord>& records) {
    HolidayArray array;
    array.bytes.assign(records.size() * kHolidayRecordSize, 0);
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHolidayRecord(records[i], array.bytes.data() + i * kHolidayRecordSize);
    }
    array.size = static_cast<uint16_t>(array.bytes.size());
    array.count = static_cast<uint16_t>(records.size());
    return array;
}

class SwapperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/jubilo_swapper_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        std::filesystem::create_directory("SRC");
        std::filesystem::create_directory("DST");
        g_lines.clear();
        platform::SetConsoleSink(RecordLine);
        SetDataReports(DataReports{ConsoleLine, nullptr});
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        board_.config.SourcePath.Assign("SRC\\");
        board_.config.TargetPath.Assign("DST\\");
        board_.config.AsciiFileType.Assign("BBS");
        board_.config.AnsiFileType.Assign("SCR");
        board_.config.GraphicFileType.Assign("RIP");
        run_.random.seed(12345);
    }
    void TearDown() override {
        platform::SetConsoleSink(nullptr);
        platform::SetExitHook(nullptr);
        SetDataReports(DataReports{ShowMessage, ShowFileError});
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Target T (1 to 20) named Name, switched on, with the given swap screens.
    SwapTarget& Target(int t, const std::string& name, const std::vector<std::string>& screens = {},
                       uint8_t sequence = 0, uint8_t last = 0, uint8_t flagged = 0) {
        SwapTarget& target = board_.list[static_cast<size_t>(t - 1)];
        target.TargetFileName.Assign(name);
        target.OnOffSwitch = 1;
        target.FlaggedForHoliday = flagged;
        target.SequenceType = sequence;
        target.LastCopied = last;
        for (size_t k = 0; k < screens.size(); ++k) target.SwapScreens[k].Assign(screens[k]);
        return target;
    }

    // The plan that gives each switched-on target of the swap list the screen Choices names
    // for it (target number, screen; none for the others).
    DayPlan PlanOf(const std::vector<std::pair<int, std::string>>& choices) const {
        DayPlan plan;
        plan.After = board_.list;
        for (int t = 1; t <= kSwapTargetCount; ++t) {
            if (plan.After[static_cast<size_t>(t - 1)].OnOffSwitch != 1) continue;
            TargetPlan line;
            line.Target = t;
            for (const auto& [n, screen] : choices) {
                if (n == t) line.Screen = screen;
            }
            line.Kind = line.Screen.empty() ? PlanKind::None : PlanKind::Sequential;
            plan.Targets.push_back(line);
        }
        return plan;
    }

    platform::TestBackend backend_;
    Board board_;  // the board of the folder, without its clear codes
    SwapperRun run_;
    SpellingMemory memory_;
    std::filesystem::path old_, dir_;
};

// Runs F and returns the exit code it ends the program with (-1 when it returns).
template <typename F>
int ExitCode(F&& f) {
    try {
        f();
    } catch (const platform::ProgramEnded& ended) {
        return ended.code;
    }
    return -1;
}

}  // namespace swaptest
