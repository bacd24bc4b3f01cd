// The data folder's lock for a save made at the sysop's word: while another program (the daily
// run) holds it, the save waits with a box that says so, and Esc takes the sysop back to the
// edits; a lock that cannot be had is said in a message box. Nothing here ends the program.
#pragma once

#include <cstdint>
#include <string>

enum class SaveWait {
    Held,     // this program holds the lock (it did already, or has taken it now)
    Escaped,  // Esc while waiting: nothing may be written
    Refused,  // the lock was not had (a message box has said why): nothing may be written
};

constexpr const char* kSaveWaitLine = "The daily run is working here; saving when it is done";
constexpr const char* kSaveWaitPrompt = "please wait - esc to go back without saving";
// How often the lock is tried (and a key looked for) while waiting.
constexpr unsigned kSaveWaitPollMs = 50;

// Takes the data folder's lock. When another program holds it, the box with kSaveWaitLine stays
// up until the lock is free (Held), Esc is pressed (Escaped) or MaxWaitMs have passed (a
// message says it stayed locked; Refused); other keys and the mouse are passed over. Once the
// input has ended (a hang-up) nobody is there to press Esc: the wait goes on without reading
// keys. A lock file that is no lock file, or a lock that cannot be made or taken for another
// reason, is said in a message box (Refused). The screen is as it was when it returns.
SaveWait WaitForDataFolder(uint64_t maxWaitMs);

// The message box's line when the lock cannot be had for another reason than a holder: after a
// LockDataFolder that answered BadFile or Error, what stands at JUBILO.LCK (or the file error)
// and what to do, in at most 74 characters.
std::string LockRefusalText();

// The line after MaxWaitMs of waiting in vain ("JUBILO.LCK is still locked after 44 minutes:
// nothing was saved").
std::string StillLockedText(uint64_t maxWaitMs);
