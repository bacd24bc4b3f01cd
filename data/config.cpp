// The configuration file JUBILO.INI: record encoding, defaults and the file operations.
#include "data/config.h"

#include <algorithm>
#include <cstddef>

#include "codec/text.h"
#include "data/reports.h"
#include "platform/dosfile.h"
#include "platform/lock.h"
#include "platform/runtime.h"
#include "platform/safefile.h"

using namespace config_layout;

ConfigRecord DecodeConfigRecord(const uint8_t* bytes) {
    ConfigRecord r;
    r.SysopName.Decode(bytes + kSysopName);
    r.BBSName.Decode(bytes + kBBSName);
    DecodeBytes(r.ReservedA, bytes + kReservedA);
    r.SourcePath.Decode(bytes + kSourcePath);
    r.TargetPath.Decode(bytes + kTargetPath);
    r.ArchiveFile.Decode(bytes + kArchiveFile);
    r.AnsiFileType.Decode(bytes + kAnsiFileType);
    r.AsciiFileType.Decode(bytes + kAsciiFileType);
    r.GraphicFileType.Decode(bytes + kGraphicFileType);
    r.GraphicSupport = GetU16(bytes + kGraphicSupport);
    r.ClearScreenType = bytes[kClearScreenType];
    DecodeBytes(r.ReservedB, bytes + kReservedB);
    return r;
}

void EncodeConfigRecord(const ConfigRecord& r, uint8_t* bytes) {
    r.SysopName.Encode(bytes + kSysopName);
    r.BBSName.Encode(bytes + kBBSName);
    EncodeBytes(r.ReservedA, bytes + kReservedA);
    r.SourcePath.Encode(bytes + kSourcePath);
    r.TargetPath.Encode(bytes + kTargetPath);
    r.ArchiveFile.Encode(bytes + kArchiveFile);
    r.AnsiFileType.Encode(bytes + kAnsiFileType);
    r.AsciiFileType.Encode(bytes + kAsciiFileType);
    r.GraphicFileType.Encode(bytes + kGraphicFileType);
    PutU16(bytes + kGraphicSupport, r.GraphicSupport);
    bytes[kClearScreenType] = r.ClearScreenType;
    EncodeBytes(r.ReservedB, bytes + kReservedB);
}

namespace {

// The names are kept scrambled in the program, so they cannot be read or patched in the
// executable as plain text: byte i is the character XOR (0x5A + 13 i).
constexpr uint8_t ScrambleKey(size_t i) {
    return static_cast<uint8_t>(0x5A + 13 * i);
}

template <size_t N>
struct Scrambled {
    std::array<uint8_t, N - 1> bytes{};
    consteval Scrambled(const char (&text)[N]) {
        for (size_t i = 0; i + 1 < N; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ ScrambleKey(i));
    }
    std::string Text() const {
        std::string s(bytes.size(), ' ');
        for (size_t i = 0; i < bytes.size(); ++i)
            s[i] = static_cast<char>(bytes[i] ^ ScrambleKey(i));
        return s;
    }
};

constexpr Scrambled kSysopDefault("Sysop's Name");
constexpr Scrambled kBBSDefault("Name of Your Board");
constexpr Scrambled kTitle1("Jubilo!");
constexpr Scrambled kTitle2("5.2");
constexpr Scrambled kTitle3("Holiday Swaps");
constexpr Scrambled kTitle4("for:");
static_assert(kSysopDefault.bytes.size() == 12 && kBBSDefault.bytes.size() == 18);
static_assert(kTitle1.bytes.size() == 7 && kTitle2.bytes.size() == 3 &&
              kTitle3.bytes.size() == 13 && kTitle4.bytes.size() == 4);

constexpr const char* kDefaultSourcePath = "C:\\WC30\\EVENT1\\SCREENS\\";
constexpr const char* kDefaultTargetPath = "C:\\WC30\\DISP\\";

template <uint8_t N>
void Default(ShortString<N>& field, const std::string& text) {
    if (field.Empty()) field.Assign(text);
}

// Begins the new JUBILO.INI: a temporary beside it holding the record. The caller then keeps
// the bytes of a longer old file beyond the record, as writing the record over its start in
// place did, and commits. Creating the temporary is fatal when it fails; the result is that
// of writing the record.
int BeginConfigFile(platform::FileReplacement& file, const ConfigRecord& record) {
    uint8_t bytes[kConfigRecordSize] = {};
    EncodeConfigRecord(record, bytes);
    platform::CheckIo(platform::BeginReplacement(file, kConfigFileName));
    return platform::DosWrite(file.file, bytes, kConfigRecordSize);
}

// The data folder lock for a write of the file. One that cannot be had fails as opening the
// file would: 5 when another program holds it (after waiting some seconds for it), else the
// error of the lock file; both are fatal.
void CheckLock(const platform::DataWriteLock& lock,
               platform::CodePosition where = platform::CodePosition::current()) {
    platform::CheckIo(lock.DosError(), where);
}

// A missing file: created with the record after its empty fields received their defaults.
// Every failure is fatal. The file is new (truncated), so nothing of one that appeared
// meanwhile is kept.
void CreateConfigFile(ConfigRecord& record) {
    platform::DataWriteLock lock;
    CheckLock(lock);
    ApplyConfigDefaults(record);
    uint8_t bytes[kConfigRecordSize] = {};
    EncodeConfigRecord(record, bytes);
    platform::CheckIo(
        platform::ReplaceFile(kConfigFileName, platform::BytesOf(bytes, kConfigRecordSize)));
}

}  // namespace

std::string DefaultSysopName() {
    return kSysopDefault.Text();
}
std::string DefaultBBSName() {
    return kBBSDefault.Text();
}

std::string TitlePiece(int n) {
    switch (n) {
        case 1:
            return kTitle1.Text();
        case 2:
            return kTitle2.Text();
        case 3:
            return kTitle3.Text();
        case 4:
            return kTitle4.Text();
        case 5:
            return kSysopDefault.Text();
        default:
            return "";
    }
}

std::string TitleText(uint8_t gap) {
    return TitleText(gap, TitlePiece(5));
}

std::string TitleText(uint8_t gap, const std::string& sysop) {
    return TitlePiece(1) + " v" + TitlePiece(2) + std::string(gap, ' ') + TitlePiece(3) + " " +
           TitlePiece(4) + " " + sysop;
}

std::string TitleSysop(const ConfigRecord& record) {
    const std::string name = Trim(record.SysopName.Text());
    if (name.empty()) return TitlePiece(5);
    return PadRight(name, static_cast<uint8_t>(TitlePiece(5).size()))
        .substr(0, TitlePiece(5).size());
}

bool ReadConfigIfThere(ConfigRecord& record) {
    record = ConfigRecord{};
    if (!FileExists(kConfigFileName)) return false;
    platform::DosFile file;
    if (platform::DosOpen(file, kConfigFileName, platform::OpenMode::Read) != platform::kErrNone)
        return false;
    uint8_t bytes[kConfigRecordSize] = {};
    uint32_t got = 0;
    (void)platform::DosRead(file, bytes, kConfigRecordSize, got);
    (void)platform::DosClose(file);
    record = DecodeConfigRecord(bytes);
    return true;
}

void ApplyConfigDefaults(ConfigRecord& record) {
    Default(record.SysopName, DefaultSysopName());
    Default(record.BBSName, DefaultBBSName());
    Default(record.SourcePath, kDefaultSourcePath);
    Default(record.TargetPath, kDefaultTargetPath);
    Default(record.AnsiFileType, "SCR");
    Default(record.AsciiFileType, "BBS");
    Default(record.GraphicFileType, "RIP");
}

void LoadConfig(ConfigRecord& record) {
    record = ConfigRecord{};
    if (!FileExists(kConfigFileName)) {
        CreateConfigFile(record);
        return;
    }
    uint8_t bytes[kConfigRecordSize] = {};
    platform::DosFile file;
    platform::CheckIo(platform::DosOpen(file, kConfigFileName, platform::OpenMode::Read));
    // A failed or short read is passed over: the record keeps what was read, zeros behind.
    uint32_t got = 0;
    (void)platform::DosRead(file, bytes, kConfigRecordSize, got);
    platform::CheckIo(platform::DosClose(file));
    record = DecodeConfigRecord(bytes);
}

// The record is written beside the old file and renamed over it; the old file's bytes beyond
// the record are carried over. Opening the old file (or the lock) failing is fatal, as opening
// it for the write in place was; a failure of writing the new file, of carrying the old bytes
// over or of putting the new file in place is shown with its file-error text, the old file
// stays as it was and the manager carries on.
void SaveConfig(ConfigRecord& record) {
    if (!FileExists(kConfigFileName)) {
        CreateConfigFile(record);
        return;
    }
    platform::DataWriteLock lock;
    CheckLock(lock);
    platform::DosFile old;
    platform::CheckIo(platform::DosOpen(old, kConfigFileName, platform::OpenMode::Read));
    platform::FileReplacement file;
    int rc = BeginConfigFile(file, record);
    if (rc == 0) rc = platform::CopyTailInto(file, old, kConfigRecordSize);
    if (rc == 0) rc = platform::CommitReplacement(file);
    if (rc != 0) {
        platform::AbandonReplacement(file);
        ReportFileError(rc);
    }
    platform::CheckIo(platform::DosClose(old));
}

const std::array<std::string, kMaxClearScreenType + 1> BBSPackageTable = {
    "Disabled",
    "Disabled",
    "Wildcat! 3.x   @CLS@",
    "Renegade       %CL",
    std::string("ANSI Normal    ") + '\x1b' + "[2J",
    "PCBoard        @cls@",
    "RBBS           {CS",
    "Synchronet     \x01L",
    "Mystic         |CL",
    "WWIV           \x0c",
    // No code of its own: the board clears the caller's screen before it sends a file.
    "ENiGMA\xab        (own clear)",
    "Avatar         \x0c",
};

std::string PackageName(uint8_t clearScreenType) {
    const std::string& text = BBSPackageTable.at(clearScreenType);
    return TrimRight(text.substr(0, std::min<size_t>(text.size(), 15)));
}
