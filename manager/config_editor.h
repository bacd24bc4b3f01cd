// The configuration editor: the form of the manager's in-memory ConfigRecord (the values of
// JUBILO.INI), one value changed at a time through a prompt, a toggle or the package menu, and
// written back only by "OK" with its confirmation.
#pragma once

#include "manager/editors.h"

// The board package menu: the packages of ClearScreenType 1 to 11, starting on the current
// one; Enter on one makes it the ClearScreenType of the Config of State, Esc changes nothing.
void ChoosePackage(ManagerState& state);
