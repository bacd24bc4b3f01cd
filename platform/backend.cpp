// The active backend, and the rule for programs that keep reading after their input ended.
#include "platform/backend.h"

#include "platform/bios.h"
#include "platform/runtime.h"

namespace platform {

Backend& TerminalBackendInstance();  // terminal.cpp

namespace {
Backend* g_backend = nullptr;
unsigned g_endReads = 0;
bool g_messageAfterScreen = false;
}  // namespace

Backend& ActiveBackend() {
    if (!g_backend) g_backend = &TerminalBackendInstance();
    return *g_backend;
}

Backend* RunningBackend() { return g_backend; }

void NoteMessageAfterScreen() { g_messageAfterScreen = true; }

bool MessageAfterScreen() { return g_messageAfterScreen; }

void SetBackend(Backend* backend) {
    g_backend = backend;
    g_endReads = 0;
}

void NoteEndOfInputRead() {
    if (++g_endReads > kEndOfInputReads) ProgramExit(0);
}

bool InputHasEnded() { return g_endReads > 0; }

}  // namespace platform
