// The seam between the PC services and the machine: one backend draws the screen, reads
// input, sounds tones and answers the display question. The terminal backend serves the
// programs; the test backend lets library code be driven deterministically.
#pragma once

#include <cstdint>

namespace platform {

class Backend {
public:
    virtual ~Backend() = default;
    // Shows video memory and the cursor (only what changed since the last time).
    virtual void Present() = 0;
    // The display combination code: 8 colour VGA, 7 monochrome VGA.
    virtual uint8_t DisplayCode() = 0;
    // Takes pending input without waiting: decodes it, hands mouse reports to
    // DeliverMouseEvent, and queues keystrokes. True when a keystroke is queued.
    virtual bool KeystrokeWaiting() = 0;
    // Removes and returns the oldest queued keystroke; waits for one when none is queued.
    virtual uint16_t ReadKeystroke() = 0;
    // Waits until a keystroke is queued or a mouse report has been delivered.
    virtual void WaitForActivity() = 0;
    virtual void Tone(unsigned hz, unsigned ms) = 0;
    // Whether a mouse is there, and its buttons.
    virtual bool MousePresent(uint8_t& buttons) = 0;
    // Mouse reporting on or off (on while a handler is installed).
    virtual void SetMouseReporting(bool on) = 0;
    // The end of the program: the final screen is shown (or written as text) and the
    // terminal restored. Called once, after the exit actions.
    virtual void Shutdown() = 0;
};

// The active backend. Until one is set, the terminal backend is started on first use.
Backend& ActiveBackend();
// The backend in use, or nullptr while none has started: the end of a program that never used
// the screen starts none (it would clear the terminal).
Backend* RunningBackend();
// Nullptr: none, and the terminal backend starts on the next use.
void SetBackend(Backend* backend);

// A message follows the final screen (a fatal error line, a line of the program's own): the
// backend leaves the cursor below the picture, so that neither overwrites the other.
void NoteMessageAfterScreen();
bool MessageAfterScreen();

// Input ended (hang-up, or standard input at its end): every key read answers Esc; a program
// that goes on asking after kEndOfInputReads such answers is ended (exit code 0).
constexpr unsigned kEndOfInputReads = 1000;
// A backend calls this for each Esc it answers because its input has ended.
void NoteEndOfInputRead();
// (InputHasEnded, in bios.h, tells the programs that such an answer has been given.)

}  // namespace platform
