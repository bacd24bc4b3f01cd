// The names the swapper forms from the data files.
#include "data/paths.h"

// Completes folder prefixes and splits screen names by text alone.
std::string FolderPath(const std::string& path) {
    if (path.empty()) return path;
    const char last = path.back();
    if (last == '\\' || last == '/' || (path.size() == 2 && last == ':')) return path;
    return path + "\\";
}

// The first dot decides: "MENU.ANS.BAK" gives "ANS" here and "MENU." as its stem, while "README"
// gives "REA" and an empty stem.
std::string ScreenExtension(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return s.substr(0, 3);
    return s.substr(dot + 1, 3);
}

std::string ScreenStem(const std::string& s) {
    const size_t dot = s.find('.');
    return dot == std::string::npos ? std::string() : s.substr(0, dot + 1);
}
