// EditSwapDatabase: not built yet; returns to the main menu at once.
#include "manager/editors.h"

void EditSwapDatabase() {}
