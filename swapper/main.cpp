// swapper: the board's scheduled event that puts today's holiday or swap screens in place of
// the board's display files, writing its progress as console lines.
#include "common/startup.h"
#include "platform/cleanup.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "swapper/run.h"

int main() {
    platform::UseConsoleStream();
    // A signal that ends the run ends the extractor too and leaves no temporary file.
    platform::InstallSignalCleanup();
    StartLibrary(true);
    StartSwapper();
    RunSwapper();
    platform::ProgramExit(RunExitStatus);
}
