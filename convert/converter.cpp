// The converters' shared start, title screen and file steps.
#include "convert/converter.h"

#include "common/messages.h"
#include "common/screen.h"
#include "common/startup.h"
#include "common/text.h"
#include "platform/runtime.h"
#include "platform/terminal.h"

namespace converter {

using platform::CheckIo;
using platform::DosFile;
using platform::OpenMode;

void Start() {
    platform::UsePlainOutputWhenSmall();
    StartLibrary(false);
}

void DrawTitleScreen(const std::string& title) {
    FillRect(1, 1, 80, 25, ' ', 0x07);
    DrawBox(1, 1, 80, 5, 0x1F, 0, false);
    WriteAt(2, 3, 78, Center(title, 78), 0x1F);
}

void ReportIoError(int code) {
    KeyCode key = 0;
    ShowIoError(static_cast<int16_t>(code), key);
}

uint32_t ReadRecord(DosFile& file, uint8_t* buffer, uint32_t count) {
    uint32_t got = 0;
    const int error = platform::DosRead(file, buffer, count, got);
    if (error != platform::kErrNone || got < count) {
        ReportIoError(error != platform::kErrNone ? error : platform::kErrDiskRead);
    }
    return got;
}

uint32_t FileSize(const char* name) {
    DosFile file;
    CheckIo(platform::DosOpen(file, name, OpenMode::Read));
    uint32_t size = 0;
    CheckIo(platform::DosFileSize(file, size));
    CheckIo(platform::DosClose(file));
    return size;
}

void BackUpAndRead(const char* name, const char* backup, uint8_t* buffer, uint32_t size) {
    CheckIo(platform::DosRename(name, backup));
    DosFile file;
    CheckIo(platform::DosOpen(file, backup, OpenMode::Read));
    for (uint32_t i = 0; i < size; ++i) buffer[i] = 0;
    ReadRecord(file, buffer, size);
    CheckIo(platform::DosClose(file));
}

void CreateAnew(DosFile& file, const char* name) {
    {
        DosFile created;
        const int error = platform::DosCreate(created, name);
        if (error != platform::kErrNone) {
            ReportIoError(error);
        } else {
            CheckIo(platform::DosClose(created));
        }
    }
    CheckIo(platform::DosOpen(file, name, OpenMode::Write));
}

void WriteNewFile(const char* name, const uint8_t* bytes, uint32_t size) {
    DosFile file;
    CreateAnew(file, name);
    CheckIo(platform::DosWrite(file, bytes, size));
    CheckIo(platform::DosClose(file));
}

}  // namespace converter
