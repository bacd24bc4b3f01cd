// The central directory of a ZIP archive, read in place: the end record (and its zip64 form),
// then the central headers one after another with their zip64 sizes, and the local header that
// says where an entry's data begins; and the compression methods in words, with the ones the
// extractor reads. Nothing here decodes or writes: the extractor takes the data from there,
// and the look at which screens an archive holds needs the names and methods alone.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// One entry as its central header describes it; the sizes and the CRC are the ones to trust
// (an entry written from a pipe has zeros in its local header and the true values here).
struct ZipEntry {
    std::string name;      // the stored bytes, folders separated by '/' (old archivers: '\')
    uint16_t flags = 0;    // the general purpose flags (kZipEncrypted, ...)
    uint16_t method = 0;   // kZipStored, kZipDeflated, ... (ZipMethodName)
    uint16_t dosTime = 0;  // local time: hours, minutes, seconds / 2
    uint16_t dosDate = 0;  // years since 1980, month, day
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localOffset = 0;  // of its local header
};

inline constexpr uint16_t kZipStored = 0;
inline constexpr uint16_t kZipShrunk = 1;
inline constexpr uint16_t kZipReducedFirst = 2;  // reduced with compression factor 1
inline constexpr uint16_t kZipReducedLast = 5;   // ... with factor 4
inline constexpr uint16_t kZipImploded = 6;
inline constexpr uint16_t kZipDeflated = 8;
inline constexpr uint16_t kZipEncrypted = 0x0001;     // flag bit 0, traditional or strong
inline constexpr uint16_t kZip8kDictionary = 0x0002;  // flag bit 1 of an imploded entry (else 4K)
inline constexpr uint16_t kZipThreeTrees = 0x0004;    // flag bit 2 of an imploded entry (else 2)

// Whether the extractor reads entries of compression method Method: stored, shrunk, reduced
// (factors 1 to 4), imploded and deflated.
bool ZipMethodRead(uint16_t method);

// Compression method Method in words, as PKWARE's application note names it ("shrink",
// "reduce with compression factor 2", "PKWARE DCL implode"); empty for a number it gives no
// method.
std::string ZipMethodName(uint16_t method);

// Why the extractor does not read Entry, in words that follow its name on a line:
// "compressed with PKWARE DCL implode (method 10), which this extractor does not read;
// re-pack the archive with zip -9", or "encrypted, ...". Empty when it reads it; an entry
// without data is an empty file whatever method it names.
std::string ZipUnreadable(const ZipEntry& entry);

// Why an archive, or an entry of it, could not be read.
enum class ZipFault {
    None,
    Read,          // the file could not be read (errno says why)
    Ended,         // the file ends where a record should be
    NotZip,        // no end record, or a record without its signature
    Inconsistent,  // records that contradict each other or point outside the file
    MultiDisk,     // the archive is split over several disks (spanned), which nothing here reads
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
