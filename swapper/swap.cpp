// The target-file swap: SelectScreens and SwapTargets.
#include "swapper/swap.h"

#include "common/text.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "swapper/copy.h"
#include "swapper/dressing.h"
#include "swapper/extract.h"
#include "swapper/run.h"

std::array<std::string, kSwapTargetCount> TargetChoice;

namespace {

constexpr const char* kExtractor = "PKUNZIP.Exe";
constexpr const char* kMissingArchive =
    "You are missing HOLISCRN.ZIP from the JUBILO screens directory.    Error!";

void DeleteIfPresent(const std::string& path) {
    if (FileExists(path)) platform::CheckIo(platform::DosErase(path));
}

// SourcePath as the extractor's argument: never empty, never read as an option.
std::string ExtractorFolder(const std::string& path) {
    if (path.empty() || path[0] == '-') return ".\\" + path;
    return path;
}

// Takes Name out of the archive into SourcePath; Announce writes Name first.
void Extract(const std::string& name, bool announce) {
    const std::string source = Config.SourcePath.Text();
    const std::string archive = Config.ArchiveFile.Text();
    if (!FileExists(source + archive)) {
        ConsoleLine(kMissingArchive);
        return;
    }
    if (announce) ConsoleLine(name);
    const std::string folder = ExtractorFolder(source);
    RunExtractor(kExtractor, {"-en", "-o", folder + archive, name, folder});
}

// Copies screen Name from SourcePath to the display file Destination, extracting it first
// in archive mode and deleting the extracted copy after. True when the screen was there.
bool CopyScreen(const std::string& name, const std::string& destination, bool graphic) {
    const std::string source = Config.SourcePath.Text();
    const bool archived = !Config.ArchiveFile.Empty();
    if (archived) {
        if (graphic) {
            Extract(name, true);
        } else {
            ConsoleLine(name);
            Extract(name, false);
        }
    }
    if (!FileExists(source + name)) return false;
    CopyFile(source + name, Config.TargetPath.Text() + destination);
    if (archived) platform::CheckIo(platform::DosErase(source + name));
    return true;
}

}  // namespace

std::string ScreenExtension(const std::string& s) {
    const size_t dot = s.find('.');
    if (dot == std::string::npos) return s.substr(0, 3);
    return s.substr(dot + 1, 3);
}

std::string ScreenStem(const std::string& s) {
    const size_t dot = s.find('.');
    return dot == std::string::npos ? std::string() : s.substr(0, dot + 1);
}

bool UsableName(const std::string& name) {
    return platform::IsPlainName(name) && name.find_first_of("*?") == std::string::npos &&
           name[0] != '-';
}

bool CheckName(int t, const std::string& name) {
    if (UsableName(name)) return true;
    ConsoleLine("Refused file name '" + name + "' for target #" + std::to_string(t) + "!");
    return false;
}

void SelectScreens() {
    TargetChoice.fill(std::string());
    for (size_t i = 0; i < kSwapTargetCount; ++i) {
        SwapTarget& target = (*Swaps)[i];
        if (target.OnOffSwitch != 1) continue;
        if (target.FlaggedForHoliday == 1 && TodaysHolidays.Count > 0) {
            --TodaysHolidays.Count;
            TargetChoice[i] = TodaysHolidays.Holidays[static_cast<size_t>(TodaysHolidays.Count)]
                                  .ScreenTitle.Text();
            continue;
        }
        int count = 0;
        for (const auto& screen : target.SwapScreens) count += screen.Empty() ? 0 : 1;
        if (target.SequenceType == 0) {
            int r = 1;
            if (count > 1) {
                std::uniform_int_distribution<int> draw(1, count);
                do {
                    r = draw(RandomGenerator);
                } while (r == target.LastCopied);
            }
            target.LastCopied = static_cast<uint8_t>(r);
        } else {
            const int next = target.LastCopied + 1;
            target.LastCopied = static_cast<uint8_t>(next > count ? 1 : next);
        }
        TargetChoice[i] = target.SwapScreens[target.LastCopied - 1u].Text();
    }
    SaveSwapList(*Swaps);
}

void SwapTargets() {
    const std::string targetPath = Config.TargetPath.Text();
    const std::string types[3] = {Config.AsciiFileType.Text(), Config.AnsiFileType.Text(),
                                  Config.GraphicFileType.Text()};
    for (int t = 1; t <= kSwapTargetCount; ++t) {
        const SwapTarget& target = (*Swaps)[static_cast<size_t>(t - 1)];
        if (target.TargetFileName.Empty() || target.OnOffSwitch != 1) continue;
        const std::string name = target.TargetFileName.Text();
        if (!CheckName(t, name)) continue;
        ConsoleLine("!" + name + "!");

        bool typeUsable[3] = {};
        for (int k = 0; k < 3; ++k) {
            const std::string file = name + "." + types[k];
            typeUsable[k] = CheckName(t, file);
            if (typeUsable[k]) DeleteIfPresent(targetPath + file);
        }

        const std::string s = TargetChoice[static_cast<size_t>(t - 1)];
        if (s.empty() || !CheckName(t, s)) continue;
        if (!Config.ArchiveFile.Empty() && !CheckName(t, Config.ArchiveFile.Text())) continue;

        const std::string& graphicType = types[2];
        if (Config.GraphicSupport == 1 && ScreenExtension(s) != graphicType && typeUsable[2]) {
            const std::string g = ScreenStem(s) + graphicType;
            if (CheckName(t, g)) CopyScreen(g, name + "." + graphicType, true);
        }

        const std::string destination = name + "." + ScreenExtension(s);
        if (!CheckName(t, destination)) continue;
        if (CopyScreen(s, destination, false) && !ClearCode.empty()) AddClearScreen(t);
    }
}
