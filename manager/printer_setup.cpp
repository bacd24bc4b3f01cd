// PrinterSetup: not built yet; returns to the caller at once.
#include "manager/editors.h"

void PrinterSetup(KeyCode& /*key*/, bool /*fromMainMenu*/) {}
