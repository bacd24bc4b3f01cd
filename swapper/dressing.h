// Screen dressing: the board package's clear-screen code and a colour reset put in front of a
// copied plain-text or ANSI display file, with its line ends made CR LF.
#pragma once

#include <string>
#include <string_view>

// The text of a screen file dressed with Prefix: the bytes up to the first end-of-file
// character (26), lines ended by CR LF (a lone LF becomes CR LF, a lone CR stays text), a
// line end after the last line, and Prefix in front of the first line. Nothing is lost
// however long the screen or its lines; an empty screen stays empty, without the prefix.
std::string DressScreen(std::string_view screen, std::string_view prefix);

// Dresses the display file of target T (1 to 20) that matches the flavour of its chosen
// screen: the plain-text file gets ClearCode and ColourResetCode, the ANSI file ClearCode and
// the attribute reset ESC "[0;1m". Writes its console lines; an I/O error is fatal.
void AddClearScreen(int t);
