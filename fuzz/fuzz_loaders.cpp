// Fuzz target of the data file loaders: the input (after a first byte choosing the file)
// becomes JUBILO.DAT, JUBILO.INI or JUBILO.SWP in a temporary folder, which is then loaded,
// decoded, re-encoded and written back.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/config.h"
#include "data/holidays.h"
#include "data/reports.h"
#include "data/swaplist.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"

namespace {

// The folder the files are written in; the current folder only while an input runs, so the
// fuzzer's own paths (corpus, artifacts) stay relative to where it was started.
char g_folder[] = "/tmp/jubilo_fuzz_XXXXXX";
// Stays -1 until LLVMFuzzerInitialize opens it. Each input ends with an fchdir to it, which needs
// no path.
int g_home = -1;

void Ignore(const std::string&) {}
void IgnoreCode(int) {}
// Thrown instead of ending the process, so a loader that asks to exit unwinds to the catch in
// LLVMFuzzerTestOneInput and the fuzzer goes on with the next input.
[[noreturn]] void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

// Aborts rather than asserts, so the checks also hold in a build with NDEBUG, and libFuzzer
// records the input as a crash.
void Check(bool ok) {
    if (!ok) std::abort();
}

// The name is relative, so the current folder must already be g_folder. An empty input still
// leaves a file, of zero bytes.
void WriteInput(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    Check(f != nullptr);
    if (size > 0) Check(std::fwrite(data, 1, size, f) == size);
    std::fclose(f);
}

void Holidays(const uint8_t* data, size_t size) {
    WriteInput(kHolidayFileName, data, size);
    HolidayArray a;
    if (!LoadHolidays(a)) {
        Check(a.bytes.empty());
        return;
    }
    // The size may include a last partial record, which the count leaves out: two whole records
    // and 5 more bytes give a count of 2.
    Check(a.size == a.bytes.size() && a.size <= kHolidayArrayCapacity + kHolidayRecordSize - 1);
    Check(a.count == a.size / kHolidayRecordSize && a.count <= kMaxHolidays);
    Check(std::memcmp(a.bytes.data(), data, a.size) == 0);
    for (uint16_t n = 1; n <= a.count; ++n) {
        HolidayRecord r = GetHoliday(a, n);
        Check(r.HolidayName.Text().size() <= 30 && r.ScreenTitle.Text().size() <= 12);
        (void)InternalRuleOf(r);
        (void)HolidayTypeName(r.HolidayType);
        uint8_t out[kHolidayRecordSize];
        EncodeHolidayRecord(r, out);
        Check(std::memcmp(out, HolidayBytes(a, n), kHolidayRecordSize) == 0);
    }
    SaveHolidays(a);
    CloseHolidayGap(a, 1);
    RewriteHolidays(a);
    AppendHoliday(GetHoliday(a, 1));
}

void Config(const uint8_t* data, size_t size) {
    WriteInput(kConfigFileName, data, size);
    ConfigRecord r;
    LoadConfig(r);
    // A file shorter than the record must load as if filled up with zero bytes; bytes beyond the
    // record are ignored.
    uint8_t expected[kConfigRecordSize] = {};
    std::memcpy(expected, data, size < kConfigRecordSize ? size : kConfigRecordSize);
    uint8_t out[kConfigRecordSize];
    EncodeConfigRecord(r, out);
    Check(std::memcmp(out, expected, kConfigRecordSize) == 0);
    (void)BBSPackageTable.at(r.ClearScreenType <= kMaxClearScreenType ? r.ClearScreenType : 0);
    // Only after the comparison, which is about the record exactly as loaded.
    ApplyConfigDefaults(r);
    SaveConfig(r);
}

void Swaps(const uint8_t* data, size_t size) {
    WriteInput(kSwapFileName, data, size);
    // Static, so it still holds the previous input's targets when the next load begins.
    static SwapList list;
    LoadSwapList(list);
    static std::vector<uint8_t> out(kSwapListSize);
    EncodeSwapList(list, out.data());
    // Only bytes the file really had are compared; what a short file leaves of the list is not
    // checked here.
    size_t n = size < kSwapListSize ? size : kSwapListSize;
    Check(std::memcmp(out.data(), data, n) == 0);
    for (SwapTarget& t : list) {
        // Counted before compacting: with 3 names in any slots, slots 0 to 2 must then be filled
        // and the rest empty.
        size_t names = 0;
        for (const auto& s : t.SwapScreens) names += s.Empty() ? 0 : 1;
        CompactSwapScreens(t);
        for (size_t k = 0; k < kSwapScreenCount; ++k)
            Check(t.SwapScreens[k].Empty() == (k >= names));
    }
    SaveSwapList(list);
}

// Removes the folder and the files the inputs became.
void RemoveFolder() {
    // The paths are absolute, so this works from any current folder.
    for (const char* name : {kHolidayFileName, kConfigFileName, kSwapFileName}) {
        std::string path = std::string(g_folder) + "/" + name;
        unlink(path.c_str());
    }
    rmdir(g_folder);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static platform::TestBackend backend;
    Check(mkdtemp(g_folder) != nullptr);
    std::atexit(RemoveFolder);
    // Opened before any chdir, while "." is still the folder the fuzzer was started in.
    g_home = open(".", O_RDONLY | O_DIRECTORY);
    Check(g_home >= 0);
    SetDataReports(DataReports{Ignore, IgnoreCode});
    platform::SetExitHook(ThrowOnExit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t* body = data + 1;
    size_t length = size - 1;
    Check(chdir(g_folder) == 0);
    try {
        // The remainder picks the loader: a first byte of 7 gives 1, the configuration.
        switch (data[0] % 3) {
            case 0:
                Holidays(body, length);
                break;
            case 1:
                Config(body, length);
                break;
            default:
                Swaps(body, length);
                break;
        }
    } catch (const platform::ProgramEnded&) {
        platform::ClearExitActions();
    }
    // Placed after the catch, so the folder is also restored when a loader ended by ProgramEnded.
    Check(fchdir(g_home) == 0);
    return 0;
}
