// The rule for stored file names.
#include "data/names.h"

#include <string_view>

#include "platform/cleanup.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"

// Judges stored names by their text in three independent yes-or-no tests, with letter case ignored
// wherever a name is compared with a known one.
bool UsableName(const std::string& name) {
    return platform::IsPlainName(name) && name.find_first_of("*?") == std::string::npos &&
           name[0] != '-';
}

bool IsArchiveName(const std::string& name, const std::string& archive) {
    return !archive.empty() && platform::EqualIgnoringCase(name, archive);
}

bool IsDataFolderFileName(const std::string& name) {
    auto startsWith = [&name](std::string_view head) {
        return name.size() >= head.size() &&
               platform::EqualIgnoringCase(std::string_view(name).substr(0, head.size()), head);
    };
    // The dot belongs to the first two heads: "jubilo.new" matches, "JUBILO2.DAT" does not.
    if (startsWith("JUBILO.") || startsWith("JubilOld.") ||
        startsWith(platform::kTemporaryPrefix)) {
        return true;
    }
    // These count only as whole names, so "Swap.Dat2" is not one of them.
    for (std::string_view file : {"Printer.Dft", "Printer.Nme", "Printer.Cde", "cPrint.WIN",
                                  "Print.Tmp", "Swap.Dat", "BBSTYPE.DAT"}) {
        if (platform::EqualIgnoringCase(name, file)) return true;
    }
    return false;
}
