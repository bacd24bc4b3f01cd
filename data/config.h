// The configuration file JUBILO.INI: the 300-byte ConfigRecord, its defaults, the board
// package table and the load and save operations.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "codec/records.h"

constexpr const char* kConfigFileName = "JUBILO.INI";
constexpr uint16_t kConfigRecordSize = 300;

// The configuration, as stored at its offsets in the file. Strings keep their raw bytes, so a
// decoded record encodes back to the bytes it came from; the reserved areas are carried along.
struct ConfigRecord {
    ShortString<30> SysopName;             // offset 0
    ShortString<30> BBSName;               // offset 31
    std::array<uint8_t, 8> ReservedA{};    // offset 62
    ShortString<50> SourcePath;            // offset 70: screens or the archive; ends in "\"
    ShortString<50> TargetPath;            // offset 121: the board's display files; ends in "\"
    ShortString<12> ArchiveFile;           // offset 172: empty for loose screen files
    ShortString<3> AnsiFileType;           // offset 185
    ShortString<3> AsciiFileType;          // offset 189
    ShortString<3> GraphicFileType;        // offset 193
    uint16_t GraphicSupport = 0;           // offset 197: 0 No, 1 Yes
    uint8_t ClearScreenType = 0;           // offset 199: board package, 1 to 11 (0: never edited)
    std::array<uint8_t, 100> ReservedB{};  // offset 200

    bool operator==(const ConfigRecord&) const = default;
};

namespace config_layout {
constexpr size_t kSysopName = 0;
constexpr size_t kBBSName = 31;
constexpr size_t kReservedA = 62;
constexpr size_t kSourcePath = 70;
constexpr size_t kTargetPath = 121;
constexpr size_t kArchiveFile = 172;
constexpr size_t kAnsiFileType = 185;
constexpr size_t kAsciiFileType = 189;
constexpr size_t kGraphicFileType = 193;
constexpr size_t kGraphicSupport = 197;
constexpr size_t kClearScreenType = 199;
constexpr size_t kReservedB = 200;
static_assert(kBBSName == kSysopName + ShortString<30>::kSize);
static_assert(kReservedA == kBBSName + ShortString<30>::kSize);
static_assert(kSourcePath == kReservedA + 8);
static_assert(kTargetPath == kSourcePath + ShortString<50>::kSize);
static_assert(kArchiveFile == kTargetPath + ShortString<50>::kSize);
static_assert(kAnsiFileType == kArchiveFile + ShortString<12>::kSize);
static_assert(kAsciiFileType == kAnsiFileType + ShortString<3>::kSize);
static_assert(kGraphicFileType == kAsciiFileType + ShortString<3>::kSize);
static_assert(kGraphicSupport == kGraphicFileType + ShortString<3>::kSize);
static_assert(kReservedB + 100 == kConfigRecordSize);
}  // namespace config_layout

// Record from / to the 300 bytes at Bytes.
ConfigRecord DecodeConfigRecord(const uint8_t* bytes);
void EncodeConfigRecord(const ConfigRecord& record, uint8_t* bytes);

// Gives each empty field of SysopName, BBSName, SourcePath, TargetPath, AnsiFileType,
// AsciiFileType and GraphicFileType its default; nothing else is touched.
void ApplyConfigDefaults(ConfigRecord& record);

// Reads JUBILO.INI into Record (a short file leaves the rest zero, and no defaults are
// applied); a missing file is created holding the defaults. Open, create, write and close
// failures are fatal.
void LoadConfig(ConfigRecord& record);

// Writes Record over the start of JUBILO.INI. A failed write into the existing file is shown
// as a file error and passed over. A missing file is created, and the record first receives
// the defaults of its empty fields. Every other failure is fatal.
void SaveConfig(ConfigRecord& record);

// The board packages as the manager offers them, by ClearScreenType 0 to 11 (0: "Disabled",
// never offered): the name padded to 15 characters, then the package's clear-screen code.
// The DOS programs knew 1 to 6 (the packages of their day), so no file they wrote holds a
// value above 6; 7 to 11 are the packages boards run today.
constexpr uint8_t kLastDosClearScreenType = 6;
constexpr uint8_t kMaxClearScreenType = 11;
extern const std::array<std::string, kMaxClearScreenType + 1> BBSPackageTable;
// The package's name alone: its BBSPackageTable text up to the code, blanks cut off.
std::string PackageName(uint8_t clearScreenType);

// The texts the programs keep scrambled, unscrambled: the default SysopName and BBSName, and
// the five pieces of the title (1 the system's name, 2 the version, then 3, 4 and 5; piece 5
// is the default SysopName).
std::string DefaultSysopName();
std::string DefaultBBSName();
std::string TitlePiece(int n);
// The title line: piece 1, " v", piece 2, Gap blanks, piece 3, " ", piece 4, " ", piece 5.
// The title bars use 32 blanks (75 characters), the printed holiday list two.
std::string TitleText(uint8_t gap);
// The same line naming Sysop (TitleSysop) in the place of piece 5.
std::string TitleText(uint8_t gap, const std::string& sysop);
// Whom the title names: Record's SysopName, trimmed, then cut or padded to the 12 columns of
// piece 5; piece 5 itself where no name is set (empty, or blanks only).
std::string TitleSysop(const ConfigRecord& record);

// Reads the record of JUBILO.INI when the file is there, creating nothing and passing every
// failure over (Record then holds what could be read, zeros behind); false when there is no
// file or it cannot be opened. For what is shown before the configuration is loaded.
bool ReadConfigIfThere(ConfigRecord& record);
