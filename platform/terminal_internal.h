// Inside platform/ only: the terminal helpers the terminal backend and the console stream
// share, and the choices the backend makes from the environment, as functions of their inputs
// so that tests can pin them. Programs include platform/terminal.h.
#pragma once

#include <cstddef>

#include "platform/terminal.h"

namespace platform {

// TERM names the Linux console, which shows bright foregrounds as bold.
bool LinuxConsoleTerm();

// Writes the whole buffer to Fd, through short writes and interrupts; on a terminal in
// non-blocking mode it waits (poll) until the terminal takes more. False when a write failed
// and the rest was not sent. Async-signal-safe.
bool WriteAll(int fd, const char* data, size_t size);

// The display is monochrome: NO_COLOR set and not empty, TERM empty or unset, or a terminal
// of fewer than 8 Colours (its terminfo colors).
bool MonochromeTerminal(const char* noColor, const char* term, int colours);

// Whether mouse reporting may be switched on, from JUBILO_MOUSE and STY (nullptr when unset).
// JUBILO_MOUSE "on" or "off" decides; otherwise it is off under GNU screen (STY set, also when it
// was started inside tmux, whose TMUX it inherits), which holds back a lone Esc while reporting is
// on.
bool MouseReportingAllowed(const char* jubiloMouse, const char* sty);

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG) is UTF-8.
bool LocaleIsUtf8();

}  // namespace platform
