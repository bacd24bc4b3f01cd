// The fixture of the editor tests: a fresh board folder made current, fatal errors caught, the
// colours and a shaded screen of a test backend, and the ways to queue input and read panels.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "manager/manager_state.h"
#include "platform/cp437.h"
#include "platform/runtime.h"
#include "platform/test_backend.h"
#include "tests/support/files.h"
#include "tui/messages.h"
#include "tui/pickmenu.h"
#include "tui/screen.h"

namespace editortest {

[[noreturn]] inline void ThrowOnExit(int code) {
    throw platform::ProgramEnded{code};
}

// One queued input: a key, or text typed character by character.
struct In {
    In(KeyCode k) : key(k) {}       // NOLINT: a key reads as an input
    In(const char* t) : text(t) {}  // NOLINT: so does typed text
    KeyCode key = 0;
    std::string text;
};

// The bytes of file Name.
inline std::vector<uint8_t> FileBytes(const char* name) {
    return testfiles::ReadFile(name);
}

class EditorTest : public ::testing::Test {
  protected:
    // Makes the board folder current and a colour test backend over a shaded screen, with
    // the menus of the manager's state showing MaxRows rows.
    void StartBoard(uint16_t maxRows) {
        old_ = std::filesystem::current_path();
        char name[] = "/tmp/jubilo_editor_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        std::filesystem::current_path(dir_);
        platform::ClearExitActions();
        platform::SetExitHook(ThrowOnExit);
        TheScreen().Colours = ColourScheme{};
        TheScreen().MenuColours = MenuColourSet{};
        state.MenuMaxRows = maxRows;
        backend = std::make_unique<platform::TestBackend>(8);
        FillRect(1, 1, 80, 25, 0xB0, 0x07);
    }
    void TearDown() override {
        backend.reset();
        platform::SetExitHook(nullptr);
        platform::ClearExitActions();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Push(std::initializer_list<In> inputs) {
        for (const In& in : inputs) {
            if (in.text.empty()) {
                backend->PushKey(in.key);
            } else {
                backend->PushText(in.text);
            }
        }
    }
    void Downs(int n) {
        for (int i = 0; i < n; ++i) backend->PushKey(kKeyDown);
    }
    // Columns Left..Right of row Y as text.
    std::string Span(int y, int left, int right) const {
        std::string text;
        for (int x = left; x <= right; ++x) text += platform::Cp437ToUtf8(backend->CharAt(x, y));
        return text;
    }
    // Columns Left..Right of rows From..To as text.
    std::vector<std::string> Panel(int left, int from, int right, int to) const {
        std::vector<std::string> rows;
        for (int y = from; y <= to; ++y) rows.push_back(Span(y, left, right));
        return rows;
    }
    // Checks that Run read all of the queued input and no more: the character queued last is
    // still there when it returns.
    template <typename Run>
    void ReadsAllInput(Run run) {
        backend->PushChar('Z');
        run();
        EXPECT_EQ(ReadKey(), 'Z') << "the editor read past its input, or stopped short of it";
        EXPECT_EQ(backend->endOfInputReads, 0u);
    }

    ManagerState state;
    std::unique_ptr<platform::TestBackend> backend;
    std::filesystem::path old_, dir_;
};

}  // namespace editortest
