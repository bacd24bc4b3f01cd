// Fuzz target of the extractor on hostile archives. After a first byte choosing how, the input
// becomes an archive: as it is, or as a well-formed archive written through libzip from the
// input's bytes and then damaged at offsets the input gives (so that the fuzzer reaches the
// entries, not only the archive's headers). Every entry is extracted into a temporary folder;
// afterwards that folder holds only regular files named after entries (no temporary file,
// nothing half-written under another name) and nothing was written beside it.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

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

// Writes three entries cut from Data through libzip (stored, deflated in a folder, deflated
// under a DOS-style name), then sets Patches bytes at the offsets given before them.
void WriteDamagedArchive(const uint8_t* data, size_t size) {
    size_t patches = size > 0 ? data[0] % 9 : 0;
    ++data;
    size = size > 0 ? size - 1 : 0;
    std::vector<std::pair<uint16_t, uint8_t>> edits;
    for (; patches > 0 && size >= 3; --patches, data += 3, size -= 3) {
        edits.emplace_back(static_cast<uint16_t>(data[0] | data[1] << 8), data[2]);
    }
    int error = 0;
    zip_t* archive = zip_open(g_archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    Check(archive != nullptr);
    const struct {
        const char* name;
        zip_int32_t method;
    } kEntries[] = {
        {"A.ANS", ZIP_CM_STORE}, {"dir/B.ANS", ZIP_CM_DEFLATE}, {"old\\C.ASC", ZIP_CM_DEFLATE}};
    for (size_t i = 0; i < 3; ++i) {
        const size_t from = size * i / 3;
        const size_t to = size * (i + 1) / 3;
        zip_source_t* source = zip_source_buffer(archive, data + from, to - from, 0);
        Check(source != nullptr);
        const zip_int64_t index = zip_file_add(archive, kEntries[i].name, source, ZIP_FL_ENC_RAW);
        Check(index >= 0);
        Check(zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                       kEntries[i].method, 0) == 0);
    }
    Check(zip_close(archive) == 0);
    std::string bytes = ReadFile(g_archive);
    Check(!bytes.empty());
    for (const auto& [offset, value] : edits)
        bytes[offset % bytes.size()] = static_cast<char>(value);
    WriteFile(g_archive, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The base names of the archive's entries, lowered: the only names pkunzip may write.
std::set<std::string> EntryNames() {
    std::set<std::string> names;
    int error = 0;
    zip_t* archive = zip_open(g_archive.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
        if (name != nullptr) names.insert(platform::AsciiLower(extractor::EntryBaseName(name)));
    }
    zip_discard(archive);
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
