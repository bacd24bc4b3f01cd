// swapper: the board's scheduled event that puts today's holiday or swap screens in place of
// the board's display files, writing its progress as console lines.
#include "common/startup.h"
#include "platform/console.h"
#include "platform/runtime.h"
#include "swapper/run.h"

int main() {
    platform::UseConsoleStream();
    StartLibrary(true);
    StartSwapper();
    RunSwapper();
    platform::ProgramExit(0);
}
