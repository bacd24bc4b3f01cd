// What stands at a host path, and private work folders of a run.
#pragma once

#include <string>

namespace platform {

// The kind of directory entry at HostPath, not following a link there.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind HostEntryKind(const std::string& hostPath);

// Makes a new folder, readable by this user only, inside the folder ParentHost, named
// Prefix + the process id + "-" + six random characters; registers it for the signal
// clean-up. 0 and its host path in Made, or the DOS error.
int MakeWorkFolder(const std::string& parentHost, const std::string& prefix, std::string& made);

// Removes the regular files in a work folder and the folder itself, and forgets it.
void RemoveWorkFolder(const std::string& hostPath);

// Removes what an earlier run that was killed left in the folder ParentHost: work folders
// named Prefix + pid + "-..." and temporary files named ".jubilo-" + pid + "-..." whose
// process no longer exists. Only the caller that holds the folder's lock may call it.
void RemoveStaleWork(const std::string& parentHost, const std::string& prefix);

}  // namespace platform
