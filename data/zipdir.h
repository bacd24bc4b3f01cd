// The central directory of a ZIP archive, read in place: the end record (and its zip64 form),
// then the central headers one after another with their zip64 sizes, and the local header that
// says where an entry's data begins. Nothing here inflates or writes: the extractor takes the
// data from there, and the look at which screens an archive holds needs the names alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One entry as its central header describes it; the sizes and the CRC are the ones to trust
// (an entry written from a pipe has zeros in its local header and the true values here).
struct ZipEntry {
    std::string name;      // the stored bytes, folders separated by '/' (old archivers: '\')
    uint16_t flags = 0;    // the general purpose flags (kZipEncrypted, ...)
    uint16_t method = 0;   // kZipStored, kZipDeflated, or another the extractor refuses
    uint16_t dosTime = 0;  // local time: hours, minutes, seconds / 2
    uint16_t dosDate = 0;  // years since 1980, month, day
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localOffset = 0;  // of its local header
};

inline constexpr uint16_t kZipStored = 0;
inline constexpr uint16_t kZipDeflated = 8;
inline constexpr uint16_t kZipEncrypted = 0x0001;  // flag bit 0, traditional or strong

// Why an archive, or an entry of it, could not be read.
enum class ZipFault {
    None,
    Read,          // the file could not be read (errno says why)
    Ended,         // the file ends where a record should be
    NotZip,        // no end record, or a record without its signature
    Inconsistent,  // records that contradict each other or point outside the file
    MultiDisk,     // the archive is split over several disks
};

// The words for a fault, as the extractor's messages give them ("Not a zip archive"); a read
// fault with the system's reason after it ("Read error: Input/output error").
std::string ZipFaultText(ZipFault fault, int error);

// Where the central directory of an archive lies, from its end record.
struct ZipDirectory {
    int fd = -1;  // the archive, open for reading; not owned
    uint64_t fileSize = 0;
    uint64_t entries = 0;  // the number of central headers
    uint64_t offset = 0;   // of the first
    uint64_t size = 0;     // of them all
};

// Finds the end record of the archive open at Fd: the last signature in the file's last
// 65,557 bytes (the record and a comment of up to 65,535 bytes) whose directory lies before
// it; with a zip64 locator in front of it, the zip64 end record's counts. Error is errno on a
// read fault.
ZipFault FindZipDirectory(int fd, ZipDirectory& directory, int& error);

// Calls Visit with each central header in order (the same Entry, refilled), until Visit
// returns false. A damaged header, or fewer headers than the end record counts, is a fault;
// the entries before it were visited.
ZipFault ForEachZipEntry(const ZipDirectory& directory,
                         const std::function<bool(const ZipEntry&)>& visit, int& error);

// The offset of Entry's data: past its local header, whose own name and extra field may
// differ in length from the central header's. The local header's signature is not asked for:
// the data's CRC tells whether the directory pointed at the entry.
ZipFault ZipDataOffset(const ZipDirectory& directory, const ZipEntry& entry, uint64_t& offset,
                       int& error);
