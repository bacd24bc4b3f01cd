// The copy of one screen file to a board display file, every failure a console line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfile.h"

class ScreenDresser;

// How a copy ended.
enum class CopyResult {
    Copied,
    SourceMissing,  // no such file: nothing said
    Failed,         // the line with the reason is written
};

// How opening a screen for its copy went.
enum class ScreenOpen {
    Opened,      // From is open for reading; Size is within the limit
    Missing,     // nothing there (Error 2 or 3)
    NotAFile,    // a folder, FIFO, device or socket, links followed: What says which
    Unreadable,  // a regular file this user may not read
    TooLarge,    // larger than platform::ScreenSizeLimit (Size and Limit)
    Failed,      // another error (Error)
};
struct ScreenOpening {
    ScreenOpen result = ScreenOpen::Failed;
    int error = 0;      // the DOS error of the open; 0 when it was opened
    uint64_t size = 0;  // its true size (Opened, TooLarge)
    uint64_t limit = 0;
    std::string what;  // NotAFile: "a folder", "a FIFO", "a device", "a socket", or "a link
                       // to" one of them
};

// Opens the screen at the DOS path Source (a host path is one too) for reading, as the copy
// does: only a regular file (links followed) this user may read, within the size limit. From
// is open only when the result is Opened. The one rule of what the run takes as a screen,
// which --check asks too.
ScreenOpening OpenScreen(const std::string& source, platform::DosFile& from);

// Copies the screen at the DOS path Source into To, an open, empty file (named Destination in
// the console lines), and gives it the source's date and time. Every failure is a console
// line with the error tone: a source that cannot be opened (after a few attempts about a
// second apart; anything but a regular file is refused so), a source larger than
// platform::ScreenSizeLimit (a screen is text for a terminal: a larger file is not one, but
// a damaged archive or a wrong name), a bad JUBILO_MAX_SCREEN_BYTES, a failed read or write.
// Sizes are 64-bit all the way, so no file is ever cut to a size that fits. SourceShown is the
// source's name in the lines.
// With Dressing (a dresser that has been fed nothing) the screen is dressed on the way, in the
// one pass, and the new file keeps the time of the dressing instead of the source's.
CopyResult CopyInto(const std::string& source, const std::string& sourceShown,
                    platform::DosFile& to, const std::string& destination,
                    const ScreenDresser* dressing = nullptr);
