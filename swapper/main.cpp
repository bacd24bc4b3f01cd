// swapper: the board's scheduled event that puts today's holiday or swap screens in place of
// the board's display files, writing its progress as console lines.
#include <memory>

#include "platform/cleanup.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "swapper/check/check.h"
#include "swapper/options.h"
#include "swapper/preview/preview.h"
#include "swapper/run/run.h"
#include "swapper/show/show.h"
#include "tui/startup.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardStreams();
    platform::KeepTimeZone();
    const SwapperCommand command = ReadCommandLine(argc, argv);
    // Each folder the run (or a mode) works in is opened once, each name in it found once.
    const platform::FolderScope folders;
    switch (command.mode) {
        case SwapperMode::Preview:
            return RunPreview(command);
        case SwapperMode::Check:
            return RunCheck();
        case SwapperMode::Show:
            return RunShow(command);
        case SwapperMode::Run:
            break;
    }
    platform::UseConsoleStream();
    // A signal that ends the run ends the extractor too and leaves no temporary file.
    platform::InstallSignalCleanup();
    StartLibrary(true);
    SwapperRun run;
    std::unique_ptr<Board> board = StartSwapper(run);
    RunSwapper(*board, run);
    platform::ProgramExit(run.status);
}
