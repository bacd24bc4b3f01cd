// Test fixture of the data files: a fresh temporary folder made current, a test backend,
// fatal I/O errors caught as exceptions, and the data layer's reports recorded.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/reports.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/files.h"

namespace datatest {

inline std::vector<std::string> g_messages;
inline std::vector<int> g_fileErrors;

inline void RecordMessage(const std::string& text) {
    g_messages.push_back(text);
}
inline void RecordFileError(int code) {
    g_fileErrors.push_back(code);
}
[[noreturn]] inline void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

using testfiles::Bytes;

using testfiles::ReadFile;
using testfiles::WriteFile;

// Bytes 0, 1, 2, ... (mod 251), never the same pattern at two nearby offsets.
inline Bytes Pattern(size_t n, uint8_t seed = 7) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 31 + seed) % 251);
    return b;
}

class DataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/jubilo_data_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        g_messages.clear();
        g_fileErrors.clear();
        SetDataReports(DataReports{RecordMessage, RecordFileError});
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
    }
    void TearDown() override {
        platform::SetExitHook(nullptr);
        SetDataReports(DataReports{nullptr, nullptr});
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Points Name at /dev/full, a device: it is refused as a data file (error 5) and never
    // written through.
    void MakeDeviceLink(const std::string& name) {
        std::filesystem::create_symlink("/dev/full", name);
    }
    // Removes the current folder, so nothing can be created in it (error 2).
    void RemoveCurrentFolder() { std::filesystem::remove_all(dir_); }

    platform::TestBackend backend_;
    std::filesystem::path old_, dir_;
};

// Runs F and returns the exit code of the fatal error it ends with (-1 when it returns).
template <typename F>
int FatalCode(F&& f) {
    try {
        f();
    } catch (const platform::ProgramEnded& ended) {
        return ended.code;
    }
    return -1;
}

}  // namespace datatest
