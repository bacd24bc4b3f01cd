// The copy of one screen file to a board display file, every failure a console line.
#pragma once

#include <string>

// Copies Source to Destination (each cut to 80 characters) with the source's date and time.
// False, with a console line and the error tone for each failure, when the source cannot be
// opened (after a few attempts about a second apart), the destination cannot be created, or
// a read or a write fails; false without a word when the source is missing. A failure to
// close the files is fatal.
bool CopyFile(const std::string& source, const std::string& destination);
