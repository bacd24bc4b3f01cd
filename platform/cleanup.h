// The orderly end of an unattended run that is stopped by a signal: the child program it
// waits for is ended, its temporary files and folders are removed, and then the program ends
// by that signal, so that a kill leaves every file the user cares about old or new.
#pragma once

#include <signal.h>

#include <string>

namespace platform {

// Installs handlers for SIGTERM, SIGINT, SIGHUP and SIGQUIT that end the running child
// (StopRunningChild), remove the registered temporaries (RemoveTemporaries) and temporary
// folders, and then end the program by the same signal. Only async-signal-safe calls. Also
// ignores SIGXFSZ, so that a write past a file-size limit fails (and is reported) instead of
// ending the program half-way.
void InstallSignalCleanup();

// A folder the program made for its own use, removed (when empty after the temporaries are
// gone) by the signal handlers while it is registered. A few at a time.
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
