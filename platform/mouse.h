// The mouse driver: reset, pointer show and hide, the text pointer, and the event handler
// that the driver calls for button presses, releases and movement while a button is down.
#pragma once

#include <cstdint>

namespace platform {

// The driver calls the handler with the button state (bit 0 left, bit 1 right, bit 2 middle)
// and the pointer position in pixels of 8 x 8 cells (column c is x = (c - 1) * 8).
using MouseHandler = void (*)(uint16_t buttons, uint16_t x, uint16_t y);

// Function 0: true when a driver answers; Buttons receives the number of buttons.
// Resetting also removes the event handler and hides the pointer.
bool MouseReset(uint8_t& buttons);
// Function 0Ch: installs the handler for the events of Mask; reporting is on while one is set.
void MouseSetHandler(uint16_t mask, MouseHandler handler);
// Functions 1 and 2.
void MouseShowPointer();
void MouseHidePointer();
// Function 0Ah: the software text pointer (the terminal draws its own pointer).
void MouseSetTextPointer(uint16_t screenMask, uint16_t cursorMask);

// Called by a backend for each decoded mouse report: passes it to the handler, if any.
void DeliverMouseEvent(uint16_t buttons, uint16_t x, uint16_t y);
bool MouseReportingOn();

}  // namespace platform
