// The library's start-up, the same in every program: the screen primitives, the mouse reader
// (manager and swapper), the keyboard reader, then the message colours.
#pragma once

void StartLibrary(bool withMouse);
