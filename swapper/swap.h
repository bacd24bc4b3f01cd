// The target-file swap: the choice of today's screen for every enabled target (holiday
// screens to flagged targets, otherwise the next swap screen), and the copying of the chosen
// screens over the board's display files in all three flavours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "data/names.h"
#include "data/swaplist.h"

// The screen chosen today for target n (1 to 20) at index n - 1; empty: no new screen.
extern std::array<std::string, kSwapTargetCount> TargetChoice;

// The extension of screen name S: up to three characters after its first "." (without a
// ".", the first three characters of S). Its stem: S up to and including the first "."
// (empty without a ".").
std::string ScreenExtension(const std::string& s);
std::string ScreenStem(const std::string& s);

// UsableName, and otherwise the console line that refuses Name for target T.
bool CheckName(int t, const std::string& name);
// CheckName for a screen name, which may also not be the archive's own name (in any case):
// the archive must never be copied over a display file.
bool CheckScreenName(int t, const std::string& name);

// A stored folder path as a prefix for a file name: a non-empty path without its closing
// separator gets one ("C:" stays as it is).
std::string FolderPath(const std::string& path);

// Chooses a screen for each switched-on target, moves LastCopied on, and saves the swap list
// before anything is copied. Hands today's holidays out last-found first.
void SelectScreens();

// Replaces the display files of every switched-on target with a name by its chosen screen.
// Each new display file is made whole beside the old one and renamed over it; then the
// target's flavours that today's screen does not have are removed. A screen that does not
// exist removes the old flavours; a screen that could not be had (no archive and no loose
// file, the extractor failed, a read or write error, a refused name) leaves the target's old
// display files as they were. Either notes undone work for the exit status.
void SwapTargets();
