// The entry points of the tools that have not landed yet: each returns to the main menu at
// once. A tool that lands takes its function out of this file into its own.
#include "manager/editors.h"

void EditConfiguration() {}

void EditSwapDatabase() {}

void EditHolidayDatabase() {}

void PrinterSetup(KeyCode& /*key*/, bool /*fromMainMenu*/) {}
