// The programs' words for a data folder lock they could not have.
#include "data/lock_refusal.h"

#include "codec/text.h"

// Chooses the sentence by speaker first and by result second. The shared pieces, with the trouble
// text and the error number, are fetched before the switch, whichever sentence is then returned. A
// result that a speaker has no words for falls through to the empty string at the end, which is
// how Held comes out.
std::string LockRefusalText(platform::LockResult result, LockSpeaker speaker) {
    using platform::LockResult;
    const std::string lockFile = platform::kLockFileName;
    const std::string otherProgram =
        "another program is at work in this folder (it holds " + lockFile + ")";
    const std::string otherRun = "Another swapper run is at work in this folder";
    // The parenthesis is left open on purpose: the converter closes it after adding the error
    // number, the board tool at once.
    const std::string cannotLock = "cannot lock this folder (" + lockFile;
    const std::string trouble = platform::LockFileTrouble();
    const int error = platform::LastLockError();
    switch (speaker) {
        case LockSpeaker::Converter: {
            constexpr const char* kNothing = ": nothing was converted.";
            if (result == LockResult::Busy) return otherProgram + kNothing;
            if (result == LockResult::BadFile) return trouble + kNothing;
            if (result == LockResult::Error) {
                return cannotLock + ", error " + std::to_string(error) + ")" + kNothing;
            }
            break;
        }
        case LockSpeaker::BoardTool:
            if (result == LockResult::Busy) return otherProgram + ": nothing written";
            if (result == LockResult::BadFile) return trouble + "; nothing written";
            if (result == LockResult::Error) return cannotLock + "): " + IoErrorText(error);
            break;
        case LockSpeaker::SwapperRun:
            if (result == LockResult::Busy) return otherRun + ": this run changes nothing!";
            if (result == LockResult::BadFile) return trouble + ". This run changes nothing!";
            if (result == LockResult::Error) {
                return "Cannot lock this folder (" + lockFile + "): this run changes nothing!";
            }
            break;
        case LockSpeaker::SwapperReader:
            if (result == LockResult::BadFile) return trouble + ".";
            // BadFile has to be tested before this line, which takes everything but Held and would
            // otherwise answer it as another run.
            if (result != LockResult::Held) return otherRun + ": try again later.";
            break;
    }
    return "";
}
