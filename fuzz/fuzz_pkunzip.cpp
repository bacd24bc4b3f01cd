// Fuzz target of the extractor on hostile archives. After a first byte choosing how, the input
// becomes an archive: as it is, or as a well-formed archive written here (zlib deflating) from
// the input's bytes and then damaged at offsets the input gives (so that the fuzzer reaches the
// entries, not only the archive's headers). Every entry is extracted into a temporary folder;
// afterwards that folder holds only regular files named after entries (no temporary file,
// nothing half-written under another name) and nothing was written beside it.
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// The extractor is compiled into the target itself: the fuzz build has no extractor library.
#include "extractor/unzip.cpp"

namespace {

char g_root[] = "/tmp/jubilo_fuzz_pkunzip_XXXXXX";
std::string g_archive;  // g_root/in.zip
std::string g_out;      // g_root/out

void Check(bool ok) {
    if (!ok) std::abort();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    Check(std::fclose(f) == 0);
}

std::string ReadFile(const std::string& path) {
    std::string bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    Check(f != nullptr);
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

void Put(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Data deflated raw, as a ZIP entry holds it.
std::string Deflate(const uint8_t* data, size_t size) {
    z_stream stream{};
    Check(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                       Z_DEFAULT_STRATEGY) == Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(size)), '\0');
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    Check(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes three entries cut from Data (stored, deflated in a folder, deflated under a DOS-style
// name), then sets Patches bytes at the offsets given before them.
void WriteDamagedArchive(const uint8_t* data, size_t size) {
    size_t patches = size > 0 ? data[0] % 9 : 0;
    ++data;
    size = size > 0 ? size - 1 : 0;
    std::vector<std::pair<uint16_t, uint8_t>> edits;
    for (; patches > 0 && size >= 3; --patches, data += 3, size -= 3) {
        edits.emplace_back(static_cast<uint16_t>(data[0] | data[1] << 8), data[2]);
    }
    const struct {
        const char* name;
        uint16_t method;
    } kEntries[] = {{"A.ANS", 0}, {"dir/B.ANS", 8}, {"old\\C.ASC", 8}};
    std::string bytes;
    std::string central;
    for (size_t i = 0; i < 3; ++i) {
        const size_t from = size * i / 3;
        const size_t length = size * (i + 1) / 3 - from;
        const std::string stored(reinterpret_cast<const char*>(data + from), length);
        const std::string packed = kEntries[i].method == 0 ? stored : Deflate(data + from, length);
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0, Z_NULL, 0), data + from, static_cast<uInt>(length)));
        const std::string name = kEntries[i].name;
        const auto offset = static_cast<uint32_t>(bytes.size());
        // The fields both headers share: version, flags, method, time, date, CRC, sizes, name.
        std::string common;
        Put(common, 20, 2);
        Put(common, 0, 2);
        Put(common, kEntries[i].method, 2);
        Put(common, 0x6000, 2);  // 12:00:00
        Put(common, 0x5398, 2);  // 2021-12-24
        Put(common, crc, 4);
        Put(common, static_cast<uint32_t>(packed.size()), 4);
        Put(common, static_cast<uint32_t>(length), 4);
        Put(common, static_cast<uint32_t>(name.size()), 2);
        Put(common, 0, 2);  // extra field
        Put(bytes, 0x04034b50, 4);
        bytes += common + name + packed;
        Put(central, 0x02014b50, 4);
        Put(central, 20, 2);
        central += common;
        Put(central, 0, 2);  // comment
        Put(central, 0, 2);  // disk
        Put(central, 0, 2);  // internal attributes
        Put(central, 0, 4);  // external attributes
        Put(central, offset, 4);
        central += name;
    }
    const auto directory = static_cast<uint32_t>(bytes.size());
    bytes += central;
    Put(bytes, 0x06054b50, 4);
    Put(bytes, 0, 4);
    Put(bytes, 3, 2);
    Put(bytes, 3, 2);
    Put(bytes, static_cast<uint32_t>(central.size()), 4);
    Put(bytes, directory, 4);
    Put(bytes, 0, 2);
    for (const auto& [offset, value] : edits)
        bytes[offset % bytes.size()] = static_cast<char>(value);
    WriteFile(g_archive, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The base names of the archive's entries, lowered: the only names pkunzip may write.
std::set<std::string> EntryNames() {
    std::set<std::string> names;
    const int fd = open(g_archive.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0);
    ZipDirectory directory;
    int error = 0;
    if (FindZipDirectory(fd, directory, error) == ZipFault::None) {
        ForEachZipEntry(
            directory,
            [&names](const ZipEntry& entry) {
                names.insert(platform::AsciiLower(extractor::EntryBaseName(entry.name)));
                return true;
            },
            error);
    }
    close(fd);
    return names;
}

// The names in Folder, without "." and "..".
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    Check(dir != nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

void RemoveRoot() {
    for (const std::string& name : Listing(g_out)) unlink((g_out + "/" + name).c_str());
    rmdir(g_out.c_str());
    unlink(g_archive.c_str());
    rmdir(g_root);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Check(mkdtemp(g_root) != nullptr);
    g_archive = std::string(g_root) + "/in.zip";
    g_out = std::string(g_root) + "/out";
    Check(mkdir(g_out.c_str(), 0700) == 0);
    std::atexit(RemoveRoot);
    // Bombs are refused at a small size, so that one input never writes much.
    setenv(extractor::kMaxEntryBytesSetting, "1048576", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        WriteFile(g_archive, data + 1, size - 1);
    } else {
        WriteDamagedArchive(data + 1, size - 1);
    }

    std::ostream discard(nullptr);
    const int code = extractor::RunUnzip({"-o", g_archive, g_out + "/"}, discard, discard);
    Check(code >= extractor::kExitOk && code <= extractor::kExitTooLarge &&
          code != extractor::kExitUsage);

    const std::set<std::string> entries = EntryNames();
    for (const std::string& name : Listing(g_out)) {
        const std::string path = g_out + "/" + name;
        struct stat st {};
        Check(lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
        Check(st.st_size <= 1048576);
        Check(entries.count(platform::AsciiLower(name)) != 0);
        Check(unlink(path.c_str()) == 0);
    }
    std::vector<std::string> root = Listing(g_root);
    Check(root.size() == 2);  // in.zip and out
    Check(unlink(g_archive.c_str()) == 0);
    return 0;
}
