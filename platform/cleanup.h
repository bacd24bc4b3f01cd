// The temporaries of a run: how they are named, the one registry of those that must not
// outlive the program, and the orderly end of an unattended run that is stopped by a signal:
// the child program it waits for is ended, its temporary files and folders are removed, and
// then the program ends by that signal, so that a kill leaves every file the user cares about
// old or new.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// Every temporary file and work folder the programs make beside what they serve begins with
// this prefix, so that no name of a user's file or of a data file is ever taken.
inline constexpr std::string_view kTemporaryPrefix = ".jubilo-";

// The prefix of the work folders made for Use ("extract": ".jubilo-extract-").
std::string WorkFolderPrefix(std::string_view use);

// The rule of a temporary's name: Prefix, this process's id, "-", and what tells it apart
// ("1.tmp", "XXXXXX" for mkdtemp). TemporaryNameStart gives the part up to the "-";
// TemporaryOwner reads the process id back from a name, 0 when Name is no such name.
std::string TemporaryNameStart(std::string_view prefix);
pid_t TemporaryOwner(std::string_view name, std::string_view prefix);

// The name of a new temporary file in the folder Folder (a host path with its closing '/',
// or "" for the current directory): ".jubilo-<pid>-<counter>.tmp", with a counter this
// process has not used before. It may exist already (left by a run with the same pid, or
// made by someone else): the caller makes it exclusively and asks again.
std::string NextTemporaryFileName(const std::string& folder);

// Installs handlers for SIGTERM, SIGINT, SIGHUP and SIGQUIT that end the running child
// (StopRunningChild), remove the registered temporaries (RemoveTemporaries) and temporary
// folders, and then end the program by the same signal. Only async-signal-safe calls. Also
// ignores SIGXFSZ, so that a write past a file-size limit fails (and is reported) instead of
// ending the program half-way.
void InstallSignalCleanup();

// Lets SIGTERM, SIGINT, SIGHUP and SIGQUIT through where the program was started with them
// held back (a child inherits its starter's signal mask), so that they end it as they come.
void LetEndingSignalsThrough();

// The registry. Temporary files that must not outlive the program are registered while they
// exist; RemoveTemporaries unlinks all registered files and uses only async-signal-safe
// calls, so a signal handler may call it before the program ends. The registry has room for
// 16 files and 4 folders, each a path shorter than PATH_MAX (a path beyond that is still
// removed by its owner, only not by a signal); a relative path is taken relative to the
// current directory when it is removed (the programs never change it). A path registered
// twice takes two slots; unregistering forgets every slot that holds it.
void RegisterTemporary(const std::string& hostPath);
void UnregisterTemporary(const std::string& hostPath);
void RemoveTemporaries();

// The folder table is about to close its descriptors (platform/folder_table.h): the registry
// takes each path as it stands again.
void DetachTemporaries();

// A folder the program made for its own use, removed (when empty after the temporaries are
// gone) by the signal handlers while it is registered.
void RegisterTemporaryFolder(const std::string& hostPath);
void UnregisterTemporaryFolder(const std::string& hostPath);

// Holds back SIGTERM, SIGINT, SIGHUP and SIGQUIT while it lives, for the step from making a
// temporary file or folder to registering it: a signal in between would end the program
// before its handler knew the name, and leave the temporary behind. A signal that came in
// the meantime is handled when it goes.
class EndingSignalsHeld {
  public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

}  // namespace platform
