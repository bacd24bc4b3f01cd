// The daily run's owner switch: the service starts as root, and the swapper works on a
// board's files as the board's user. The board folder is taken by its path without following
// a link, and the command runs in that very folder as the user who owns it, with that user's
// own groups.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The name of the user this process acts as (its effective uid), from the password database,
// or "uid N" for a uid without one.
std::string EffectiveUserName();

// Runs Command (a program, looked for along PATH, and its arguments) in the board folder
// Folder as the user who owns it. Folder is an absolute path without "." or "..", opened
// from the root down one component at a time without following a link; the command's
// current directory is the folder so opened, so the folder looked at is the folder run in.
// The user is the folder's owning uid; the groups are that user's own, from the password
// and group databases (the primary group and the groups that list the user), never the
// folder's group; USER, LOGNAME and HOME become the user's, the rest of the environment is
// kept. Refused, with Why saying why and what to do:
//   - a symbolic link at Folder or on its way, or a component that is no folder;
//   - a folder above it that belongs to someone other than root and the user, or that its
//     group or others may write without the sticky bit: they could put another folder in
//     its place;
//   - a folder of root's, of a uid without a user, or of a user whose primary group is
//     root's (gid 0) or who is listed in root's group;
//   - a caller that is neither root nor the user.
// Returns only when it refused, or when the switch or the start of Command failed (Why).
void RunAsFolderOwner(const std::string& folder, const std::vector<std::string>& command,
                      std::string& why);

}  // namespace platform
