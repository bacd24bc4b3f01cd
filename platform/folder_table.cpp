// The folders of a run, each open once as a directory descriptor, the names found in them,
// and the folder listings of the case-insensitive look-up.
#include "platform/folder_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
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

// A folder's names as read for a case-insensitive look-up, and an index of them by their
// spelling in capitals, made once at the first look-up in the listing and kept true of every
// name added or gone since, so that finding a name costs the same in a folder of five
// thousand files as in one of five. Names keeps the order read (then the names this program
// made, at the end); a name gone leaves an empty place, so the places of the others hold.
struct Listing {
    std::vector<std::string> names;
    std::vector<uint32_t> slots;  // open addressing: the place in Names + 1, 0 free
    size_t filled = 0;            // slots in use (a gone name keeps its slot until a regrowth)
};

// The folders whose names were read for a case-insensitive look-up in this run, by device and
// inode: each folder is read at most once. What this program itself creates, renames and
// removes is noted in the listing at once, so that the listing stays true of the run's own
// work; what another program does in the folder meanwhile shows in the next run (or, in an
// interactive program, after the next wait for a key). Nothing is kept from one run to the
// next.
std::map<std::pair<dev_t, ino_t>, Listing> g_listings;

// A hash of Name that is the same for every spelling of it (ASCII case ignored): eight bytes
// at a time with the case bit (0x20) of every byte cleared, which is how ASCII letters of the
// two cases differ (names that differ elsewhere only share a hash now and then).
uint64_t FoldedHash(std::string_view name) {
    constexpr uint64_t kCaseBits = 0xDFDFDFDFDFDFDFDFull;
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
    uint64_t hash = name.size() * kMix;
    size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        uint64_t word;
        std::memcpy(&word, name.data() + at, 8);
        hash = (hash ^ (word & kCaseBits)) * kMix;
        hash ^= hash >> 29;
    }
    uint64_t word = 0;
    std::memcpy(&word, name.data() + at, name.size() - at);
    hash = (hash ^ (word & kCaseBits)) * kMix;
    return hash ^ (hash >> 32);
}

void IndexPlace(Listing& listing, uint32_t place) {
    const size_t mask = listing.slots.size() - 1;
    for (size_t at = FoldedHash(listing.names[place]) & mask;; at = (at + 1) & mask) {
        if (listing.slots[at] == 0) {
            listing.slots[at] = place + 1;
            ++listing.filled;
            return;
        }
    }
}

// Makes the index anew, with room for twice the names there are (and one more).
void Reindex(Listing& listing) {
    size_t live = 1;
    for (const std::string& name : listing.names) live += !name.empty();
    size_t size = 16;
    while (size < 2 * live) size *= 2;
    listing.slots.assign(size, 0);
    listing.filled = 0;
    for (uint32_t place = 0; place < listing.names.size(); ++place) {
        if (!listing.names[place].empty()) IndexPlace(listing, place);
    }
}

void MakeIndex(Listing& listing) {
    if (listing.slots.empty()) Reindex(listing);
}

// Calls Visit with the place of every name in the listing equal to Name ignoring case.
template <typename Visit>
void ForEachSpelling(Listing& listing, std::string_view name, Visit visit) {
    MakeIndex(listing);
    const size_t mask = listing.slots.size() - 1;
    for (size_t at = FoldedHash(name) & mask; listing.slots[at] != 0; at = (at + 1) & mask) {
        const uint32_t place = listing.slots[at] - 1;
        const std::string& candidate = listing.names[place];
        if (candidate.size() == name.size() && EqualIgnoringCase(candidate, name)) visit(place);
    }
}

void AddToListing(Listing& listing, const std::string& name) {
    bool listed = false;
    ForEachSpelling(listing, name, [&](uint32_t place) {
        listed = listed || listing.names[place] == name;
    });
    if (listed) return;
    listing.names.push_back(name);
    if (2 * (listing.filled + 1) > listing.slots.size()) {
        Reindex(listing);
    } else {
        IndexPlace(listing, static_cast<uint32_t>(listing.names.size() - 1));
    }
}

void RemoveFromListing(Listing& listing, const std::string& name) {
    ForEachSpelling(listing, name, [&](uint32_t place) {
        if (listing.names[place] == name) listing.names[place].clear();
    });
}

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
Listing* ListingOf(const OpenFolder& folder) {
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
    Listing listing;
    // Room for the names at once, by the folder's size (some 20 bytes a name on disk).
    if (struct stat st {}; fstat(dirfd(dir), &st) == 0 && st.st_size > 0) {
        listing.names.reserve(std::min<size_t>(static_cast<size_t>(st.st_size) / 16, 1 << 16));
    }
    while (const dirent* entry = readdir(dir)) listing.names.emplace_back(entry->d_name);
    closedir(dir);
    return &(g_listings[key] = std::move(listing));
}

Listing* KnownListing(const OpenFolder& folder) {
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
    if (Listing* listing = KnownListing(folder)) AddToListing(*listing, placed.name);
}

void NotePlacedGone(const Placed& placed) {
    OpenFolder& folder = *placed.folder;
    if (g_table != nullptr) {
        for (auto at = folder.names.begin(); at != folder.names.end();) {
            at = at->second.onDisk == placed.name ? folder.names.erase(at) : std::next(at);
        }
    }
    if (Listing* listing = KnownListing(folder)) RemoveFromListing(*listing, placed.name);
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
        } else if (Listing* listing = ListingOf(folder)) {
            // The two spellings just found missing are passed over, should the listing still
            // hold them from earlier in the run.
            ForEachSpelling(*listing, name, [&](uint32_t place) {
                const std::string& candidate = listing->names[place];
                if (candidate == name || candidate == usual) return;
                // char_traits<char> compares as unsigned bytes, so this is byte sort order.
                if (!any || candidate < std::string_view(found.onDisk)) found.onDisk = candidate;
                any = true;
            });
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
    const Listing* listing = ListingOf(*folder);
    if (listing == nullptr) return false;
    for (const std::string& name : listing->names) {
        if (!name.empty() && std::string_view(name).substr(0, prefix.size()) == prefix) {
            names.push_back(name);
        }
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
