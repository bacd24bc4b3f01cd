// The mouse driver over the backend's mouse reports: one handler, reporting on while it is set.
#include "platform/mouse.h"

#include "platform/backend.h"

namespace platform {
namespace {

MouseHandler g_handler = nullptr;
uint16_t g_mask = 0;
int g_pointerLevel = -1;  // the driver's show counter: visible at 0

}  // namespace

bool MouseReset(uint8_t& buttons) {
    buttons = 0;
    const bool present = ActiveBackend().MousePresent(buttons);
    if (g_handler) ActiveBackend().SetMouseReporting(false);
    g_handler = nullptr;
    g_mask = 0;
    g_pointerLevel = -1;
    return present;
}

void MouseSetHandler(uint16_t mask, MouseHandler handler) {
    g_handler = mask ? handler : nullptr;
    g_mask = mask;
    ActiveBackend().SetMouseReporting(g_handler != nullptr);
}

void MouseShowPointer() {
    if (g_pointerLevel < 0) ++g_pointerLevel;
}

void MouseHidePointer() { --g_pointerLevel; }

void MouseSetTextPointer(uint16_t, uint16_t) {
    // The terminal draws its own pointer; the software text pointer needs no drawing.
}

void DeliverMouseEvent(uint16_t buttons, uint16_t x, uint16_t y) {
    if (g_handler) g_handler(buttons, x, y);
}

bool MouseReportingOn() { return g_handler != nullptr; }

}  // namespace platform
