// The four tools the main menu opens: the configuration editor, the swap database editor,
// the holiday database editor and the printer set-up. Each runs to completion, restores the
// screen it covered and returns to the main menu. The editors work on the manager's state.
#pragma once

#include "manager/manager_state.h"
#include "tui/messages.h"

// The form of JUBILO.INI, working on the Config the manager loaded at start-up.
void EditConfiguration(ManagerState& state);
// The twenty target files of JUBILO.SWP.
void EditSwapDatabase(ManagerState& state);
// The holidays of JUBILO.DAT, with their sort, list and print.
void EditHolidayDatabase(ManagerState& state);
// The printer choice and port settings. From the main menu (FromMainMenu true) it opens its
// own window and saves to Printer.Dft; Key receives the key that ended it. Printer holds the
// settings it shows and changes, and the codes of the printer chosen.
void PrinterSetup(PrinterState& printer, KeyCode& key, bool fromMainMenu);
