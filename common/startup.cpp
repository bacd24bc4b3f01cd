// The library's start-up sequence.
#include "common/startup.h"

#include "common/messages.h"
#include "common/screen.h"

// Brings up the screen, then the mouse if asked for, keyboard and message colours.
void StartLibrary(bool withMouse) {
    StartScreen();
    if (withMouse) StartMouse();
    StartKeyboard();
    SetMessageColours();
}
