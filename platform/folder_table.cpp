// The folders of a run, each open once as a directory descriptor, the names found in them,
// and the folder listings of the case-insensitive look-up.
#include "platform/folder_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/cleanup.h"
#include "platform/dosfile.h"
#include "platform/dosname.h"

namespace platform {

namespace {

// The folders of the scope that lives: by host path, by device and inode (two paths of one
// folder share it), and the DOS folders resolved to them.
struct FolderTable {
    std::map<std::string, FolderRef, std::less<>> byHost;
    std::map<std::pair<dev_t, ino_t>, FolderRef> byIdentity;
    std::map<std::string, std::string, std::less<>> dosFolders;
};
FolderTable* g_table = nullptr;

// The folders whose names were read for a case-insensitive look-up in this run, by device and
// inode: each folder is read at most once. What this program itself creates, renames and
// removes is noted in the listing at once, so that the listing stays true of the run's own
// work; what another program does in the folder meanwhile shows in the next run (or, in an
// interactive program, after the next wait for a key). Nothing is kept from one run to the
// next.
std::map<std::pair<dev_t, ino_t>, std::vector<std::string>> g_listings;

// "" and "." are the current directory; a closing '/' is dropped (but for the root).
std::string FolderKey(const std::string& host) {
    std::string key = host.empty() ? std::string(".") : host;
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

std::string JoinName(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// The folder's device and inode, looked at now where it has no descriptor. False when it is
// not a folder that can be looked at.
bool IdentityOf(const OpenFolder& folder, std::pair<dev_t, ino_t>& identity) {
    if (folder.identified) {
        identity = {folder.device, folder.inode};
        return true;
    }
    struct stat st {};
    if (stat(folder.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    identity = {st.st_dev, st.st_ino};
    return true;
}

// The listing of Folder, read now when this run has not read it; null when the folder cannot
// be read.
const std::vector<std::string>* ListingOf(const OpenFolder& folder) {
    std::pair<dev_t, ino_t> key;
    if (!IdentityOf(folder, key)) return nullptr;
    if (const auto known = g_listings.find(key); known != g_listings.end()) return &known->second;
    const int fd = folder.readable
                       ? openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : open(folder.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) close(fd);
        return nullptr;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    return &(g_listings[key] = std::move(names));
}

std::vector<std::string>* KnownListing(const OpenFolder& folder) {
    if (g_listings.empty()) return nullptr;
    std::pair<dev_t, ino_t> key;
    if (!IdentityOf(folder, key)) return nullptr;
    const auto known = g_listings.find(key);
    return known == g_listings.end() ? nullptr : &known->second;
}

// Name with its ASCII letters in capitals.
std::string UsualCase(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) c = AsciiUpper(c);
    return upper;
}

int StatAt(const OpenFolder& folder, const std::string& name, struct stat& st, bool follow) {
    const int flags = follow ? 0 : AT_SYMLINK_NOFOLLOW;
    const int done = folder.fd >= 0 ? fstatat(folder.fd, name.c_str(), &st, flags)
                     : follow       ? stat(JoinName(folder.host, name).c_str(), &st)
                                    : lstat(JoinName(folder.host, name).c_str(), &st);
    return done == 0 ? 0 : errno;
}

// Opens the folder at Key for the table: for reading where it may be read, else as a path
// only. Null when it cannot be opened as a folder.
FolderRef OpenForTable(const std::string& key) {
    int fd = open(key.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    bool readable = fd >= 0;
    if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        fd = open(key.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        close(fd);
        return nullptr;
    }
    auto folder = std::make_shared<OpenFolder>();
    folder->fd = fd;
    folder->readable = readable;
    folder->host = key;
    folder->identified = true;
    folder->device = st.st_dev;
    folder->inode = st.st_ino;
    return folder;
}

}  // namespace

OpenFolder::~OpenFolder() {
    if (fd >= 0) close(fd);
}

int Placed::Dir() const {
    return folder && folder->fd >= 0 ? folder->fd : AT_FDCWD;
}

const char* Placed::At() const {
    return folder && folder->fd >= 0 ? name.c_str() : host.c_str();
}

bool FolderScopeActive() {
    return g_table != nullptr;
}

FolderScope::FolderScope() {
    if (g_table == nullptr) {
        g_table = new FolderTable;
        owner_ = true;
        ForgetFolderListings();
    }
}

FolderScope::~FolderScope() {
    if (!owner_) return;
    DetachTemporaries();
    delete g_table;
    g_table = nullptr;
    ForgetFolderListings();
}

FolderRef FolderAt(const std::string& folderHost) {
    const std::string key = FolderKey(folderHost);
    if (g_table != nullptr) {
        if (const auto known = g_table->byHost.find(key); known != g_table->byHost.end()) {
            return known->second;
        }
        if (FolderRef opened = OpenForTable(key)) {
            const std::pair<dev_t, ino_t> identity{opened->device, opened->inode};
            const auto same = g_table->byIdentity.find(identity);
            FolderRef kept = same != g_table->byIdentity.end() ? same->second : opened;
            if (kept == opened) g_table->byIdentity.emplace(identity, opened);
            g_table->byHost.emplace(key, kept);
            return kept;
        }
    }
    auto folder = std::make_shared<OpenFolder>();
    folder->host = key;
    return folder;
}

bool PlaceHost(const std::string& host, Placed& placed) {
    if (host.empty() || host.back() == '/') return false;
    const size_t slash = host.rfind('/');
    placed.name = slash == std::string::npos ? host : host.substr(slash + 1);
    placed.folder =
        FolderAt(slash == std::string::npos ? std::string(".") : host.substr(0, slash + (slash == 0)));
    placed.host = host;
    return true;
}

int StatPlaced(const Placed& placed, struct stat& st, bool follow) {
    return StatAt(*placed.folder, placed.name, st, follow);
}

bool KnownEntry(const Placed& placed, mode_t& type) {
    if (g_table == nullptr || !placed.folder) return false;
    const auto known = placed.folder->names.find(placed.name);
    if (known == placed.folder->names.end() || known->second.onDisk != placed.name) return false;
    type = known->second.type;
    return true;
}

void NotePlacedMade(const Placed& placed, mode_t type) {
    OpenFolder& folder = *placed.folder;
    if (g_table != nullptr && !placed.name.starts_with(kTemporaryPrefix)) {
        for (auto& [asked, found] : folder.names) {
            if (found.onDisk == placed.name) found.type = type;
        }
        folder.names.insert_or_assign(placed.name, FoundName{placed.name, type});
    }
    // A name that is there is added at the end, also when it was listed already (a file
    // renamed over one that was there): the look-ups take a name listed twice as one, and the
    // listing lasts one run, so repeats never pile up. What the run adds and removes again
    // (its temporaries) sits at the end of the list.
    if (std::vector<std::string>* listing = KnownListing(folder)) listing->push_back(placed.name);
}

void NotePlacedGone(const Placed& placed) {
    OpenFolder& folder = *placed.folder;
    if (g_table != nullptr) {
        for (auto at = folder.names.begin(); at != folder.names.end();) {
            at = at->second.onDisk == placed.name ? folder.names.erase(at) : std::next(at);
        }
    }
    std::vector<std::string>* listing = KnownListing(folder);
    if (listing == nullptr) return;
    // A temporary is made once (exclusively): it is never listed before it is made, and the
    // first found from the end is the one that goes; any other name that goes goes in every
    // place it is listed.
    const bool temporary = placed.name.starts_with(kTemporaryPrefix);
    for (auto at = listing->end(); at != listing->begin();) {
        --at;
        if (*at != placed.name) continue;
        at = listing->erase(at);
        if (temporary) break;
    }
}

void FlushFolderOf(const FolderRef& folder) {
    if (folder->fd >= 0 && folder->readable) {
        fsync(folder->fd);
        return;
    }
    const int fd = open(folder->host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool FindInFolder(OpenFolder& folder, std::string_view name, FoundName& found, int& err) {
    if (g_table != nullptr) {
        if (const auto known = folder.names.find(name); known != folder.names.end()) {
            found = known->second;
            err = 0;
            return true;
        }
    }
    const std::string written(name);
    struct stat st {};
    err = StatAt(folder, written, st, false);
    bool any = err == 0;
    if (any) found = FoundName{written, static_cast<mode_t>(st.st_mode & S_IFMT)};
    if (!any && err == ENOENT) {
        const std::string usual = UsualCase(name);
        if (usual != name && StatAt(folder, usual, st, false) == 0) {
            found = FoundName{usual, static_cast<mode_t>(st.st_mode & S_IFMT)};
            any = true;
        } else if (const std::vector<std::string>* listing = ListingOf(folder)) {
            // A scan is cheaper than any index for the few names a run looks for: most
            // entries differ in length. The two spellings just found missing are passed over,
            // should the listing still hold them from earlier in the run.
            for (const std::string& candidate : *listing) {
                if (candidate.size() != name.size() || !EqualIgnoringCase(candidate, name)) continue;
                if (candidate == name || candidate == usual) continue;
                // char_traits<char> compares as unsigned bytes, so this is byte sort order.
                if (!any || candidate < std::string_view(found.onDisk)) found.onDisk = candidate;
                any = true;
            }
            if (any) {
                found.type = StatAt(folder, found.onDisk, st, false) == 0
                                 ? static_cast<mode_t>(st.st_mode & S_IFMT)
                                 : 0;
                // Gone since the listing was read: never taken from it.
                any = found.type != 0;
            }
        }
    }
    if (any && g_table != nullptr) folder.names.insert_or_assign(written, found);
    return any;
}

const std::string* KnownDosFolder(const std::string& key) {
    if (g_table == nullptr) return nullptr;
    const auto known = g_table->dosFolders.find(key);
    return known == g_table->dosFolders.end() ? nullptr : &known->second;
}

void RememberDosFolder(const std::string& key, const std::string& folderHost) {
    if (g_table != nullptr) g_table->dosFolders.insert_or_assign(key, folderHost);
}

bool FolderNamesStartingWith(const std::string& folderHost, std::string_view prefix,
                             std::vector<std::string>& names) {
    names.clear();
    const FolderRef folder = FolderAt(folderHost);
    const std::vector<std::string>* listing = ListingOf(*folder);
    if (listing == nullptr) return false;
    for (const std::string& name : *listing) {
        if (std::string_view(name).substr(0, prefix.size()) == prefix) names.push_back(name);
    }
    return true;
}

void ForgetFolderListings() {
    g_listings.clear();
}

void NoteFolderEntry(const std::string& hostPath) {
    if (g_table == nullptr && g_listings.empty()) return;
    Placed placed;
    if (!PlaceHost(hostPath, placed)) return;
    struct stat entry {};
    if (StatPlaced(placed, entry, false) == 0) {
        NotePlacedMade(placed, entry.st_mode & S_IFMT);
    } else {
        NotePlacedGone(placed);
    }
}

}  // namespace platform
