// The names formed from the data files: a stored folder as a prefix, and a screen
// name's extension and stem.
#pragma once

#include <string>

// A stored folder path as a prefix for a file name: a non-empty path without its closing
// separator gets one ("C:" stays as it is).
std::string FolderPath(const std::string& path);

// The extension of screen name S: up to three characters after its first "." (without a
// ".", the first three characters of S). Its stem: S up to and including the first "."
// (empty without a ".").
std::string ScreenExtension(const std::string& s);
std::string ScreenStem(const std::string& s);
