// What the two converters share: their start and title screen, and the file steps whose
// failures are shown and passed over (a conversion always goes on to its end) or are fatal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dosfile.h"

namespace converter {

// The library's start (no mouse); a terminal too small for the screen counts as none.
void Start();
// The blank screen with the title box on rows 1 to 5.
void DrawTitleScreen(const std::string& title);

// A file error shown and passed over: the answer does not matter.
void ReportIoError(int code);
// Reads Count bytes into Buffer, which holds zero bytes: a read that fails or ends early is
// shown and leaves what it delivered. The number of bytes read.
uint32_t ReadRecord(platform::DosFile& file, uint8_t* buffer, uint32_t count);
// The size of an existing file; every failure is fatal.
uint32_t FileSize(const char* name);
// Renames Name to Backup and reads its first Size bytes into Buffer (zero bytes where the
// file ends early); renaming, opening and closing are fatal, the read is reported.
void BackUpAndRead(const char* name, const char* backup, uint8_t* buffer, uint32_t size);
// Creates Name anew (a failure is shown and passed over), closes it and opens it again for
// writing (fatal when that fails).
void CreateAnew(platform::DosFile& file, const char* name);
// Writes Size bytes as the whole of the new file Name; writing and closing are fatal.
void WriteNewFile(const char* name, const uint8_t* bytes, uint32_t size);

}  // namespace converter
