// What the programs say when the data folder's lock (JUBILO.LCK) could not be had: each says
// it in its own words, which are all kept here side by side so that they change together.
#pragma once

#include <string>

#include "platform/lock.h"

// The program, or the part of one, that could not have the lock.
enum class LockSpeaker {
    Converter,      // jubilo-convert52 and jubilo-convert50, which then convert nothing
    BoardTool,      // jubilo-board, which then writes nothing
    SwapperRun,     // the daily run, which then changes nothing
    SwapperReader,  // the swapper's --preview, --show and --check, which read the board under
                    // the lock: they tell the same for another holder and a failed lock
};

// The line Speaker writes (without the program's name in front) when the last
// LockDataFolder answered Result: another holder (Busy), no lock file at JUBILO.LCK (BadFile:
// LockFileTrouble), or a lock file that cannot be made or locked (Error: LastLockError).
// Empty for Held.
std::string LockRefusalText(platform::LockResult result, LockSpeaker speaker);
