// Running the extractor: the swap-file name, the argument vector and the child's cursor.
#include "swapper/screens/extract.h"

#include "codec/text.h"
#include "platform/child.h"
#include "platform/cleanup.h"
#include "platform/dosfile.h"
#include "platform/settings.h"
#include "tui/screen.h"

namespace {

constexpr size_t kMaxArgument = 80;

std::string Cut(const std::string& text) {
    return text.substr(0, kMaxArgument);
}

}  // namespace

std::string SwapFileName() {
    for (int32_t n = 1;; ++n) {
        const std::string name = "TempSwap." + Num2Str(&n, kLongInt);
        if (!FileExists(name)) return name;
    }
}

std::string ExtractFolderPrefix() {
    return platform::WorkFolderPrefix("extract");
}

bool FindExtractor(std::string& path, std::string& why) {
    std::vector<std::string> passedOver;
    if (platform::FindProgram(kExtractorProgram, path, &passedOver) == platform::kErrNone) {
        return true;
    }
    why = "not found beside the swapper or on PATH";
    if (!passedOver.empty()) {
        why = "not a program this system can run:";
        for (const std::string& candidate : passedOver) why += " " + candidate;
    }
    return false;
}

int16_t RunExtractor(const std::string& program, const std::vector<std::string>& arguments,
                     platform::ChildStatus& child, platform::ChildOutput output,
                     std::string* kept) {
    // The arguments are passed whole: the texts of the data files in them are shorter than 80
    // characters by their records' sizes, and the folder the screen goes to is the run's own,
    // whose path may be longer (cut, it would send the screen somewhere else).
    const std::vector<std::string>& words = arguments;
    // The child runs beside the swapper, so the swap file is only named, never made.
    (void)SwapFileName();
    unsigned seconds = 0;
    std::string settingError;
    platform::ExtractTimeLimit(seconds, settingError);
    ShowCursor(false);  // the child sees a visible cursor
    const int status = platform::RunProgram(Cut(program), words, child, seconds, output, kept);
    ShowCursor(false);  // and so does the console output after it
    return static_cast<int16_t>(status);
}

int16_t RunExtractor(const std::string& program, const std::vector<std::string>& arguments) {
    platform::ChildStatus child;
    return RunExtractor(program, arguments, child);
}
