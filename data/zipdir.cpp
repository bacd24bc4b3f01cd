// The central directory of a ZIP archive, read in place through a small window of the file.
#include "data/zipdir.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dosfile.h"

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxComment = 65535;
constexpr uint16_t kZip64ExtraId = 0x0001;
// The central directory is read this much at a time: one read for the archive of a board.
constexpr size_t kDirectoryChunk = 16 * 1024;

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p) {
    return Le16(p) | static_cast<uint32_t>(Le16(p + 2)) << 16;
}

uint64_t Le64(const uint8_t* p) {
    return Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

// Reads exactly Size bytes at Offset.
ZipFault ReadAt(int fd, uint64_t offset, uint8_t* data, size_t size, int& error) {
    size_t got = 0;
    if (const int err = platform::ReadAtOffset(fd, offset, data, size, got); err != 0) {
        error = err;
        return ZipFault::Read;
    }
    return got < size ? ZipFault::Ended : ZipFault::None;
}

// The zip64 end record named by the locator at Locator (the end record's position less 20),
// into Directory. False when there is none, or it is not where the locator says.
bool ReadZip64End(int fd, uint64_t locator, ZipDirectory& directory, ZipFault& fault, int& error) {
    uint8_t bytes[kZip64EndSize];
    if (ReadAt(fd, locator, bytes, kZip64LocatorSize, error) != ZipFault::None ||
        Le32(bytes) != kZip64LocatorSignature) {
        return false;
    }
    if (Le32(bytes + 4) != 0) {
        fault = ZipFault::MultiDisk;
        return true;
    }
    const uint64_t at = Le64(bytes + 8);
    if (at > locator || locator - at < kZip64EndSize) {
        fault = ZipFault::Inconsistent;
        return true;
    }
    fault = ReadAt(fd, at, bytes, kZip64EndSize, error);
    if (fault != ZipFault::None) return true;
    if (Le32(bytes) != kZip64EndSignature) {
        fault = ZipFault::Inconsistent;
        return true;
    }
    if (Le64(bytes + 24) != Le64(bytes + 32)) {
        fault = ZipFault::MultiDisk;  // entries on this disk, and in all
        return true;
    }
    directory.entries = Le64(bytes + 32);
    directory.size = Le64(bytes + 40);
    directory.offset = Le64(bytes + 48);
    fault = directory.offset > at || directory.size > at - directory.offset ? ZipFault::Inconsistent
                                                                            : ZipFault::None;
    return true;
}

// The central directory of the end record at At (its bytes at End), into Directory. The disk
// numbers are the end record's, or the zip64 record's where the end record has no room.
ZipFault ReadEnd(int fd, uint64_t at, const uint8_t* end, ZipDirectory& directory, int& error) {
    bool zip64 = false;
    if (at >= kZip64LocatorSize) {
        ZipFault fault = ZipFault::None;
        zip64 = ReadZip64End(fd, at - kZip64LocatorSize, directory, fault, error);
        if (fault != ZipFault::None) return fault;
    }
    const uint16_t disk = Le16(end + 4);
    const uint16_t directoryDisk = Le16(end + 6);
    if ((disk != 0 && disk != 0xFFFF) || (directoryDisk != 0 && directoryDisk != 0xFFFF) ||
        (!zip64 && (disk != 0 || directoryDisk != 0))) {
        return ZipFault::MultiDisk;
    }
    if (zip64) return ZipFault::None;
    if (Le16(end + 8) != Le16(end + 10)) return ZipFault::MultiDisk;
    directory.entries = Le16(end + 10);
    directory.size = Le32(end + 12);
    directory.offset = Le32(end + 16);
    return directory.offset > at || directory.size > at - directory.offset ? ZipFault::Inconsistent
                                                                           : ZipFault::None;
}

// Reads the extra fields of a central header: each an id, a length and that many bytes, with
// at most three zero bytes of padding after the last. The zip64 field holds, in this order,
// the size, the compressed size and the local offset, each only when the header's own field
// holds its largest value. False when a field runs past the end, or a value that the header
// sends there is missing.
bool ReadExtraFields(const uint8_t* extra, size_t length, ZipEntry& entry) {
    uint64_t* const fields[] = {&entry.size, &entry.compressedSize, &entry.localOffset};
    bool wanted = false;
    for (const uint64_t* value : fields) wanted = wanted || *value == 0xFFFFFFFFu;
    while (length >= 4) {
        const uint16_t id = Le16(extra);
        const size_t size = Le16(extra + 2);
        if (size > length - 4) return false;
        if (id == kZip64ExtraId && wanted) {
            const uint8_t* field = extra + 4;
            size_t left = size;
            for (uint64_t* value : fields) {
                if (*value != 0xFFFFFFFFu) continue;
                if (left < 8) return false;
                *value = Le64(field);
                field += 8;
                left -= 8;
            }
            wanted = false;
        }
        extra += 4 + size;
        length -= 4 + size;
    }
    for (size_t i = 0; i < length; ++i) {
        if (extra[i] != 0) return false;
    }
    return !wanted;
}

}  // namespace

std::string ZipFaultText(ZipFault fault, int error) {
    switch (fault) {
        case ZipFault::None:
            return "no error";
        case ZipFault::Read:
            return std::string("Read error: ") + std::strerror(error);
        case ZipFault::Ended:
            return "Premature end of file";
        case ZipFault::NotZip:
            return "Not a zip archive";
        case ZipFault::Inconsistent:
            return "Zip archive inconsistent";
        case ZipFault::MultiDisk:
            return "split over several disks, which this extractor does not read; join the parts "
                   "into one archive with zip -s 0";
    }
    return "unknown error";
}

bool ZipMethodRead(uint16_t method) {
    return method == kZipStored || method == kZipShrunk ||
           (method >= kZipReducedFirst && method <= kZipReducedLast) || method == kZipImploded ||
           method == kZipDeflated;
}

std::string ZipMethodName(uint16_t method) {
    if (method >= kZipReducedFirst && method <= kZipReducedLast) {
        return "reduce with compression factor " + std::to_string(method - kZipReducedFirst + 1);
    }
    switch (method) {
        case kZipStored:
            return "no compression";
        case kZipShrunk:
            return "shrink";
        case kZipImploded:
            return "implode";
        case 7:
            return "tokenizing";
        case kZipDeflated:
            return "deflate";
        case 9:
            return "deflate64";
        case 10:
            return "PKWARE DCL implode";
        case 12:
            return "bzip2";
        case 14:
            return "LZMA";
        case 16:
            return "IBM z/OS CMPSC";
        case 18:
            return "IBM TERSE";
        case 19:
            return "IBM LZ77 z Architecture";
        case 20:
        case 93:
            return "Zstandard";
        case 94:
            return "MP3";
        case 95:
            return "xz";
        case 96:
            return "JPEG";
        case 97:
            return "WavPack";
        case 98:
            return "PPMd";
        case 99:
            return "AES encryption";
        default:
            return "";
    }
}

std::string ZipUnreadable(const ZipEntry& entry) {
    constexpr char kWhat[] = ", which this extractor does not read; re-pack the archive with zip -9";
    if ((entry.flags & kZipEncrypted) != 0 || entry.method == 99) {
        return std::string("encrypted") + kWhat + " and no password";
    }
    if (entry.compressedSize == 0 || ZipMethodRead(entry.method)) return "";
    const std::string name = ZipMethodName(entry.method);
    const std::string number = "method " + std::to_string(entry.method);
    return "compressed with " + (name.empty() ? number : name + " (" + number + ")") + kWhat;
}

ZipFault FindZipDirectory(int fd, ZipDirectory& directory, int& error) {
    directory = ZipDirectory{};
    directory.fd = fd;
    if (const int err = platform::SizeOfOpenFile(fd, directory.fileSize); err != 0) {
        error = err;
        return ZipFault::Read;
    }
    if (directory.fileSize < kEndSize) return ZipFault::NotZip;
    const size_t tail =
        static_cast<size_t>(std::min<uint64_t>(directory.fileSize, kEndSize + kMaxComment));
    const uint64_t start = directory.fileSize - tail;
    std::vector<uint8_t> bytes(tail);
    if (ZipFault fault = ReadAt(fd, start, bytes.data(), tail, error); fault != ZipFault::None) {
        return fault;
    }
    // From the end backwards: a comment may hold the signature too, and a record found there
    // is passed over when its directory does not lie before it.
    ZipFault fault = ZipFault::NotZip;
    for (size_t pos = tail - kEndSize;; --pos) {
        const uint8_t* end = bytes.data() + pos;
        if (Le32(end) == kEndSignature && pos + kEndSize + Le16(end + 20) <= tail) {
            fault = ReadEnd(fd, start + pos, end, directory, error);
            if (fault == ZipFault::None || fault == ZipFault::Read) return fault;
        }
        if (pos == 0) break;
    }
    return fault;
}

ZipFault ForEachZipEntry(const ZipDirectory& directory,
                         const std::function<bool(const ZipEntry&)>& visit, int& error) {
    const uint64_t end = directory.offset + directory.size;
    std::vector<uint8_t> window;
    uint64_t windowStart = 0;
    size_t windowLength = 0;
    // Makes the Size bytes at At readable at window[At - windowStart].
    auto need = [&](uint64_t at, size_t size) -> ZipFault {
        if (at >= windowStart && at + size <= windowStart + windowLength) return ZipFault::None;
        if (at > end || size > end - at) return ZipFault::Inconsistent;
        const size_t length =
            static_cast<size_t>(std::min<uint64_t>(std::max(size, kDirectoryChunk), end - at));
        if (window.size() < length) window.resize(length);
        windowStart = at;
        windowLength = 0;
        if (ZipFault fault = ReadAt(directory.fd, at, window.data(), length, error);
            fault != ZipFault::None) {
            return fault;
        }
        windowLength = length;
        return ZipFault::None;
    };

    ZipEntry entry;
    uint64_t at = directory.offset;
    for (uint64_t n = 0; n < directory.entries; ++n) {
        if (ZipFault fault = need(at, kCentralSize); fault != ZipFault::None) return fault;
        const uint8_t* header = window.data() + (at - windowStart);
        if (Le32(header) != kCentralSignature) return ZipFault::NotZip;
        entry.flags = Le16(header + 8);
        entry.method = Le16(header + 10);
        entry.dosTime = Le16(header + 12);
        entry.dosDate = Le16(header + 14);
        entry.crc = Le32(header + 16);
        entry.compressedSize = Le32(header + 20);
        entry.size = Le32(header + 24);
        entry.localOffset = Le32(header + 42);
        const size_t nameLength = Le16(header + 28);
        const size_t extraLength = Le16(header + 30);
        const size_t whole = kCentralSize + nameLength + extraLength + Le16(header + 32);
        if (ZipFault fault = need(at, whole); fault != ZipFault::None) return fault;
        header = window.data() + (at - windowStart);
        entry.name.assign(reinterpret_cast<const char*>(header + kCentralSize), nameLength);
        if (!ReadExtraFields(header + kCentralSize + nameLength, extraLength, entry)) {
            return ZipFault::Inconsistent;
        }
        at += whole;
        if (!visit(entry)) break;
    }
    return ZipFault::None;
}

ZipFault ZipDataOffset(const ZipDirectory& directory, const ZipEntry& entry, uint64_t& offset,
                       int& error) {
    if (entry.localOffset > directory.fileSize ||
        directory.fileSize - entry.localOffset < kLocalSize) {
        return ZipFault::Ended;
    }
    uint8_t header[kLocalSize];
    if (ZipFault fault = ReadAt(directory.fd, entry.localOffset, header, kLocalSize, error);
        fault != ZipFault::None) {
        return fault;
    }
    offset = entry.localOffset + kLocalSize + Le16(header + 26) + Le16(header + 28);
    return ZipFault::None;
}
