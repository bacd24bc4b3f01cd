// The library's start-up sequence.
#include "tui/startup.h"

#include "codec/text.h"
#include "platform/dosfile.h"
#include "platform/runtime.h"
#include "tui/messages.h"
#include "tui/screen.h"

namespace {

// The line under "Runtime error N at ...": the file-error text, and for an unmapped drive
// the setting that maps it.
std::string ExplainIoError(int code) {
    std::string text = IoErrorText(code);
    if (code == platform::kErrInvalidDrive) {
        const char drive = platform::LastUnmappedDrive();
        const std::string letter = drive != 0 ? std::string(1, drive) : "X";
        text += " Drive " + letter + ": is not mapped to a folder: set JUBILO_DRIVE_" + letter +
                "=/path/of/the/drive";
    }
    return text;
}

}  // namespace

void StartLibrary(bool withMouse) {
    platform::SetErrorExplainer(ExplainIoError);
    StartScreen();
    if (withMouse) StartMouse();
    StartKeyboard();
    SetMessageColours();
}
