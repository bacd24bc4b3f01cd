// What stands at a host path, and private work folders of a run.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The kind of directory entry at HostPath, not following a link there.
enum class EntryKind { None, File, Folder, Link, Other };
EntryKind HostEntryKind(const std::string& hostPath);

// ResolveDosPath of DosPath (Host receives it), and the kind of entry there (HostEntryKind)
// from the same look.
int ResolveDosEntry(std::string_view dosPath, std::string& host, EntryKind& kind);

// What HostPath leads to, links followed (None: nothing, or a link to nothing).
enum class TargetKind { None, File, Folder, Fifo, Device, Socket, Other };
TargetKind HostTargetKind(const std::string& hostPath);

// Whether this process (by its real ids, as access(2) asks) may list the folder at HostPath and
// reach the files in it.
bool MayReadFolder(const std::string& hostPath);

// Whether HostA and HostB are the same folder (links followed). False when either is not there.
bool SameFolder(const std::string& hostA, const std::string& hostB);

// Whether reading the file at ReadHost (links followed) reads the entry at EntryHost itself,
// so that replacing that entry changes what ReadHost reads: the same name in the same folder,
// once a link at ReadHost is followed. False when ReadHost is not there.
bool ReadsEntry(const std::string& readHost, const std::string& entryHost);

// Makes a new folder, readable by this user only, inside the folder ParentHost, named
// TemporaryNameStart(Prefix) + six random characters; registers it for the signal
// clean-up. 0 and its host path in Made, or the DOS error.
int MakeWorkFolder(const std::string& parentHost, const std::string& prefix, std::string& made);

// Removes the regular files in a work folder and the folder itself, and forgets it.
void RemoveWorkFolder(const std::string& hostPath);

// Removes what an earlier run that was killed left in the folder ParentHost: work folders
// named Prefix + pid + "-..." and temporary files named kTemporaryPrefix + pid + "-..."
// (platform/cleanup.h) whose process no longer exists. Only the caller that holds the
// folder's lock may call it.
void RemoveStaleWork(const std::string& parentHost, const std::string& prefix);

}  // namespace platform
