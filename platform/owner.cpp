// The daily run's owner switch: the board folder walked from the root by descriptors, the
// owner's ids from the password and group databases, then the command.
#include "platform/owner.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Closes a descriptor at the end of its scope.
class Descriptor {
  public:
    // Sole owner of the descriptor it holds, with -1 standing for none. Copying is deleted because
    // two copies would each close the same number.
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Reset(-1); }
    int Get() const { return fd_; }
    // Hands the descriptor to the caller, who must close it from then on; the destructor then
    // finds -1 and closes nothing.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void Reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

  private:
    int fd_;
};

// Falls back to the number, such as "uid 1001", when the database has no entry, so a message can
// still name the user.
std::string UserName(uid_t uid) {
    if (const passwd* entry = getpwuid(uid); entry != nullptr) return entry->pw_name;
    return "uid " + std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    if (const group* entry = getgrgid(gid); entry != nullptr) return entry->gr_name;
    return "gid " + std::to_string(gid);
}

// A folder on the way to the board folder, with its status when it was opened.
struct Above {
    std::string path;
    struct stat st;
};

// The board folder Path opened from the root down (O_PATH, never through a link), with the
// folders above it in Above; -1 with Why when it cannot be.
int OpenAsNamed(const std::string& path, std::vector<Above>& above, std::string& why) {
    // Splits the path at its slashes before anything is opened. "/srv//board" gives "srv" (start
    // 1, slash 4), an empty name that is skipped (start 5), then "board" (start 6), where the
    // missing slash is taken as the path's end. A "." or ".." ends the loop and refuses the path.
    std::vector<std::string> names;
    bool plain = !path.empty() && path[0] == '/';
    for (size_t start = 1; plain && start <= path.size();) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        if (name == "." || name == "..") plain = false;
        if (!name.empty()) names.push_back(name);
        start = slash + 1;
    }
    if (!plain) {
        why = path +
              " is not an absolute path without . or ..: the board folder is taken as "
              "named";
        return -1;
    }
    Descriptor folder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string sofar;
    // Each turn records the folder now open, then steps into the next name relative to its
    // descriptor, so a rename higher up cannot redirect the walk. For /srv/board, Above receives
    // "/" and "/srv"; the board folder itself is not in it and its status is left to the caller.
    for (const std::string& name : names) {
        Above here{sofar.empty() ? "/" : sofar, {}};
        if (folder.Get() < 0 || fstat(folder.Get(), &here.st) != 0) {
            why = here.path + " cannot be looked at: " + std::strerror(errno);
            return -1;
        }
        above.push_back(here);
        sofar += "/" + name;
        const int next =
            openat(folder.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // Saved first because fstatat may overwrite errno. The second look is needed since
            // O_DIRECTORY with O_NOFOLLOW reports a link as ENOTDIR, the same as a plain file.
            const int err = errno;
            struct stat st {};
            if (fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode)) {
                why = sofar +
                      " is a symbolic link: the board folder is taken as named, never "
                      "through a link; give the unit the folder's real path "
                      "(systemd-escape --path \"$(realpath " +
                      path + ")\")";
            } else if (err == ENOTDIR) {
                why = sofar + " is not a folder";
            } else {
                why = sofar + " cannot be opened: " + std::strerror(err);
            }
            return -1;
        }
        folder.Reset(next);
    }
    return folder.Release();
}

// Why folder Above could be given another folder in place of Board by someone else than
// root and Owner; empty when it cannot.
std::string Swappable(const Above& above, uid_t owner, const std::string& ownerName,
                      const std::string& board) {
    const std::string swap = " could put another folder in place of " + board + ": ";
    // The owner of a folder can rename its entries whatever its mode says, so ownership is tested
    // before the write bits.
    if (above.st.st_uid != 0 && above.st.st_uid != owner) {
        const std::string who = UserName(above.st.st_uid);
        return above.path + " belongs to " + who + ", so " + who + swap + "give it to root or to " +
               ownerName + " (chown root " + above.path + ")";
    }
    const bool group = (above.st.st_mode & S_IWGRP) != 0;
    const bool others = (above.st.st_mode & S_IWOTH) != 0;
    // With the sticky bit, only root, the folder's owner or an entry's owner may rename or remove
    // that entry. So mode 1777 passes, while 0775 is refused because of its group.
    if ((group || others) && (above.st.st_mode & S_ISVTX) == 0) {
        const std::string whom = group && others
                                     ? "its group (" + GroupName(above.st.st_gid) + ") and others"
                                 : group ? "its group (" + GroupName(above.st.st_gid) + ")"
                                         : "others";
        return above.path + " is writable by " + whom + ", so another user" + swap + "chmod go-w " +
               above.path + " (or chmod +t " + above.path + ")";
    }
    return "";
}

}  // namespace

// Does not return when the command starts, since execvp replaces the process. A return means
// failure, and by then the process may already have taken the owner's ids and entered the folder,
// so the caller should report Why and end.
void RunAsFolderOwner(const std::string& folder, const std::vector<std::string>& command,
                      std::string& why) {
    std::vector<Above> above;
    Descriptor board(OpenAsNamed(folder, above, why));
    if (board.Get() < 0) return;
    struct stat st {};
    if (fstat(board.Get(), &st) != 0) {
        why = folder + " cannot be looked at: " + std::strerror(errno);
        return;
    }
    const uid_t uid = st.st_uid;
    if (uid == 0) {
        why = folder +
              " belongs to root: the daily run is not run as root; give the folder to "
              "the board's user (chown USER: " +
              folder + ")";
        return;
    }
    const passwd* entry = getpwuid(uid);
    if (entry == nullptr) {
        why = folder + " belongs to uid " + std::to_string(uid) +
              ", which has no user: give the folder to the board's user (chown USER: " + folder +
              ")";
        return;
    }
    // Copied out at once: getpwuid may reuse its storage, and Swappable can call it again through
    // UserName.
    const std::string user = entry->pw_name;
    const std::string home = entry->pw_dir;
    const gid_t gid = entry->pw_gid;
    const std::string rootGroup = GroupName(0);
    if (gid == 0) {
        why = folder + " belongs to " + user + ", whose primary group is " + rootGroup +
              ": the daily run is not run with root's group; give " + user +
              " a group of its own (usermod -g GROUP " + user + ")";
        return;
    }
    // A negative answer means the array was too small. With 16 places and 40 groups, a count of 40
    // sizes the next try; if the count comes back no larger, the array doubles to 32, so the loop
    // still advances.
    std::vector<gid_t> groups(16);
    for (;;) {
        int count = static_cast<int>(groups.size());
        if (getgrouplist(user.c_str(), gid, groups.data(), &count) >= 0) {
            groups.resize(static_cast<size_t>(count));
            break;
        }
        groups.resize(static_cast<size_t>(count) > groups.size() ? static_cast<size_t>(count)
                                                                 : groups.size() * 2);
    }
    for (gid_t member : groups) {
        if (member == 0) {
            why = folder + " belongs to " + user + ", a member of the group " + rootGroup +
                  ": the daily run is not run with root's group; take " + user +
                  " out of it (gpasswd -d " + user + " " + rootGroup + ")";
            return;
        }
    }
    // Runs before any id is changed and stops at the first folder that fails, leaving its message
    // in Why.
    for (const Above& step : above) {
        if (why = Swappable(step, uid, user, folder); !why.empty()) return;
    }

    const uid_t caller = geteuid();
    if (caller == 0) {
        // The order matters: setting the groups and the group id needs root's privilege, which
        // setresuid gives up. Setting real, effective and saved ids together leaves no root id to
        // return to.
        if (setgroups(groups.size(), groups.data()) != 0 || setresgid(gid, gid, gid) != 0 ||
            setresuid(uid, uid, uid) != 0) {
            why = "cannot take the user and groups of " + user + ": " + std::strerror(errno);
            return;
        }
    } else if (caller != uid) {
        why = folder + " belongs to " + user + ": only root or " + user +
              " can run the daily run there";
        return;
    }
    // Entered through the descriptor whose status was checked, not by name again, and after the
    // switch, so the owner's own permissions decide.
    if (fchdir(board.Get()) != 0) {
        why = user + " cannot enter " + folder + ": " + std::strerror(errno);
        return;
    }
    setenv("USER", user.c_str(), 1);
    setenv("LOGNAME", user.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    // execvp wants writable, null-ended strings, so the pointers refer to the copy in Words, which
    // must not change before the call. A size above 1 means there is at least one word besides the
    // closing null.
    std::vector<char*> argv;
    std::vector<std::string> words = command;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (argv.size() > 1) execvp(argv[0], argv.data());
    why = "cannot run " + (command.empty() ? std::string("nothing") : command[0]) + ": " +
          std::strerror(errno);
}

// Asks for the effective id, the one that file access is judged by, so after a switch it names the
// new user.
std::string EffectiveUserName() {
    const uid_t uid = geteuid();
    if (const passwd* entry = getpwuid(uid); entry != nullptr) return entry->pw_name;
    return "uid " + std::to_string(uid);
}

}  // namespace platform
