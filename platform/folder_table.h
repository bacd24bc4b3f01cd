// The folders the file services work in, for platform/ itself: each folder a path names, and
// the place of a file in it (the folder and the file's name there). While a FolderScope lives
// (platform/dosfile.h) a folder is resolved once, opened once as a directory descriptor and
// kept; every file in it is then opened, looked at, renamed, removed and flushed through that
// descriptor, and each name in it is looked up once. Without a scope a folder is taken by its
// path each time, as the programs that wait for a person need (the folders may change while
// the person thinks).
#pragma once

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What was found at a name of a folder, as lstat tells it (the type bits of st_mode).
struct FoundName {
    std::string onDisk;  // the name as it is spelled in the folder
    mode_t type = 0;     // S_IFREG, S_IFDIR, S_IFLNK, ...
};

// A folder of the table. Fd is its directory descriptor (-1: none, and the file services use
// the host paths; Readable: opened for reading, so that it can be flushed and listed, else an
// O_PATH descriptor). Names holds the names found in it so far (while a scope lives), each
// by the spelling it was asked for, kept true of what this program itself does in the folder.
struct OpenFolder {
    int fd = -1;
    bool readable = false;
    std::string host;  // its host path, without a closing '/' ("." for the current directory)
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::map<std::string, FoundName, std::less<>> names;
    // What a new file of this program gets here (its owner, group and permission bits), the
    // same for every one while a scope lives: seen on the first.
    bool newFileKnown = false;
    uid_t newUid = 0;
    gid_t newGid = 0;
    mode_t newMode = 0;
    OpenFolder() = default;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();
};
using FolderRef = std::shared_ptr<OpenFolder>;

// A file's place: its folder and its name in it.
struct Placed {
    FolderRef folder;
    std::string name;  // one component: never empty, no '/'
    std::string host;  // the whole host path

    // The descriptor and the name to give the *at calls: the folder's descriptor and Name, or
    // AT_FDCWD and the host path where the folder has none.
    int Dir() const;
    const char* At() const;
};

// Whether a FolderScope lives.
bool FolderScopeActive();

// The folder at host path FolderHost ("" or "." for the current directory): from the table
// while a scope lives (opened now when it is new), else one taken by its path.
FolderRef FolderAt(const std::string& folderHost);

// The place of the entry at host path Host: its folder (FolderAt) and its last component.
// False for a path without one ("", "/", or a path ending in '/').
bool PlaceHost(const std::string& host, Placed& placed);

// lstat (Follow false) or stat of a placed entry through its folder. 0 or the errno value.
int StatPlaced(const Placed& placed, struct stat& st, bool follow);

// What this program has just done at a placed entry, told to the table and to the folder
// listings, with no system call: an entry of Type made (or renamed) there, or the entry gone.
void NotePlacedMade(const Placed& placed, mode_t type);
void NotePlacedGone(const Placed& placed);

// What stands at a placed entry by what this program knows already (a name found or made in
// this scope): true with its type, false when it must be looked at.
bool KnownEntry(const Placed& placed, mode_t& type);

// Flushes a folder (fsync of its descriptor); a folder that cannot be flushed is passed over.
void FlushFolderOf(const FolderRef& folder);

// Looks for Name in Folder: as written (one lstat), then in capitals (one lstat: DOS's own
// case, and of all the spellings of a name the first in byte order), then in the folder's
// listing (read once per run), where among several the first in byte order is taken. While a
// scope lives what is found is kept, so each name is looked up once. False when the folder
// holds none; Err then has the errno value of the lstat as written (ENOENT when nothing is
// there).
bool FindInFolder(OpenFolder& folder, std::string_view name, FoundName& found, int& err);

// ResolveDosPath, and what stands at the last component as the look-up saw it (lstat): its
// type bits in LeafType (0: nothing there) when TypeKnown.
int ResolveDosPathTyped(std::string_view dosPath, std::string& hostPath, mode_t& leafType,
                        bool& typeKnown);

// The host folder a DOS folder (its lexical key: the base and the components) resolved to in
// this scope; null when it has not been (or no scope lives).
const std::string* KnownDosFolder(const std::string& key);
void RememberDosFolder(const std::string& key, const std::string& folderHost);

}  // namespace platform
