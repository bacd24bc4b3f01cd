// The rule for stored file names.
#include "data/names.h"

#include "platform/dosfile.h"
#include "platform/dosname.h"

bool UsableName(const std::string& name) {
    return platform::IsPlainName(name) && name.find_first_of("*?") == std::string::npos &&
           name[0] != '-';
}

bool IsArchiveName(const std::string& name, const std::string& archive) {
    return !archive.empty() && platform::EqualIgnoringCase(name, archive);
}
