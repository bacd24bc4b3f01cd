// Which of a board's screens can be had.
#include "data/screens.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/text.h"
#include "data/names.h"
#include "data/paths.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"
#include "platform/folders.h"

namespace {

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = platform::AsciiUpper(c);
    return out;
}

}  // namespace

bool ReadZipNames(const std::string& hostPath, std::vector<std::string>& names) {
    names.clear();
    if (platform::HostEntryKind(hostPath) != platform::EntryKind::File) return false;
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < 22) return false;
    // The end record: its signature in the last 22 + 65535 bytes (a comment may follow it).
    size_t end = bytes.size() - 22;
    const size_t stop = bytes.size() > 22 + 65535 ? bytes.size() - 22 - 65535 : 0;
    for (;; --end) {
        if (Le(bytes, end, 4) == 0x06054b50) break;
        if (end == stop) return false;
    }
    const uint32_t count = Le(bytes, end + 10, 2);
    const uint32_t size = Le(bytes, end + 12, 4);
    size_t at = Le(bytes, end + 16, 4);
    if (at + size > end) return false;
    for (uint32_t n = 0; n < count; ++n) {
        if (at + 46 > end || Le(bytes, at, 4) != 0x02014b50) return false;
        const size_t nameLength = Le(bytes, at + 28, 2);
        const size_t next = at + 46 + nameLength + Le(bytes, at + 30, 2) + Le(bytes, at + 32, 2);
        if (next > end) return false;
        names.emplace_back(bytes.begin() + static_cast<long>(at + 46),
                           bytes.begin() + static_cast<long>(at + 46 + nameLength));
        at = next;
    }
    return true;
}

ScreenIndex IndexScreens(const ConfigRecord& config) {
    ScreenIndex index;
    index.config = config;
    const std::string archive = config.ArchiveFile.Text();
    index.archiveMode = !archive.empty();
    if (!index.archiveMode || !UsableName(archive)) return index;
    std::string host;
    if (platform::ResolveDosPath(FolderPath(config.SourcePath.Text()) + archive, host) !=
            platform::kErrNone ||
        platform::HostEntryKind(host) == platform::EntryKind::None) {
        return index;
    }
    index.archiveThere = true;
    std::vector<std::string> names;
    index.archiveRead = ReadZipNames(host, names);
    for (const std::string& name : names) {
        index.inArchive.insert(Upper(name.substr(name.find_last_of("/\\") + 1)));
    }
    return index;
}

ScreenState LookUpScreen(ScreenIndex& index, const std::string& name) {
    if (auto known = index.known.find(name); known != index.known.end()) return known->second;
    ScreenState state = ScreenState::Unknown;
    if (UsableName(name) && !IsArchiveName(name, index.config.ArchiveFile.Text())) {
        if (index.archiveRead && index.inArchive.count(Upper(name)) != 0) {
            state = ScreenState::There;
        } else {
            std::string host;
            const int err =
                platform::ResolveDosPath(FolderPath(index.config.SourcePath.Text()) + name, host);
            platform::EntryKind kind = err == platform::kErrNone ? platform::HostEntryKind(host)
                                                                 : platform::EntryKind::Other;
            if (kind == platform::EntryKind::Link) {
                // A screen kept as a link to a file is that file; a dangling link is none.
                std::error_code ec;
                const auto type = std::filesystem::status(host, ec).type();
                kind = type == std::filesystem::file_type::regular     ? platform::EntryKind::File
                       : type == std::filesystem::file_type::not_found ? platform::EntryKind::None
                                                                       : platform::EntryKind::Other;
            }
            if (kind == platform::EntryKind::File) {
                state = ScreenState::There;
            } else if (err == platform::kErrNone && kind == platform::EntryKind::None &&
                       !(index.archiveThere && !index.archiveRead)) {
                state = ScreenState::Missing;
            }
        }
    }
    index.known.emplace(name, state);
    return state;
}

ScreenLookup ScreenLookupOf(ScreenIndex& index) {
    return [&index](const std::string& name) { return LookUpScreen(index, name); };
}
